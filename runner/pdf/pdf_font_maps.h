#pragma once

#include <optional>

#include <QByteArray>

#include "pdf_glyph_painter.h"

// Rewrites the fonts of a complete document as Qt's PDF writer made it, for readers: each font's
// text map (ToUnicode) says what every glyph was drawn for, characters beyond U+FFFF as their
// UTF-16 pairs, and each embedded subset is named with a subset tag ("ABCDEF+Name") as the PDF
// format asks of subsets. The record comes from the painter that drew the document.
//
// Qt's writer numbers a font's glyphs in the order they are first shown, per typeface; the
// record's first uses are found in the pages' content and give each of those numbers its text.
// Returns the new file; nullopt (after a warning) when the file is not laid out as Qt writes
// them, and the document is then kept as it is. Text maps that cannot be matched to what was
// drawn are left as Qt wrote them.
std::optional<QByteArray> mendFonts(const QByteArray &pdf, const PdfTextRecord &record);
