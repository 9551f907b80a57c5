#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// What each glyph of one shaped cluster stands for, for the document's text layer. A cluster is
// the smallest stretch of text that shaping turns into glyphs as a whole (a syllable of loose
// jamo, a letter and its combining marks, an emoji sequence, a ligature). Its characters are
// shared out over its glyphs in logical order: one character each while both last, the rest of
// the characters to the last glyph, and nothing to glyphs beyond the characters. So a cluster of
// one glyph reads back as all of its characters, and one glyph per character as each character.
QStringList glyphTexts(QStringView cluster, qsizetype glyphCount);

// The text's characters, a surrogate pair as one.
QStringList characters(QStringView text);

// The characters that set the direction of the text around them without being seen (marks,
// embeddings, overrides, isolates). They are laid out with the text but neither drawn nor read back.
bool isBidiControl(char32_t c);
bool holdsBidiControl(QStringView text);
bool onlyBidiControls(QStringView text);

// Whether the text holds a character that is laid out from right to left (or turns the text
// around it so), so that its glyphs on a line may no longer follow the order of its characters.
// An isolate that takes its direction from its text counts by that text.
bool holdsRightToLeft(QStringView text);
