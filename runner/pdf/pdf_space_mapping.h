#pragma once

#include <QByteArray>

// Qt writes each embedded font's ToUnicode map from the lowest code point that reaches a glyph.
// The fonts have no glyph of their own for a tab (or for the other white-space controls), so a tab
// reaches the space glyph first, and every space of the text would read back as U+0009 in readers
// that take the map as it is (copy and paste, search, screen readers, indexers). This maps those
// glyphs back to U+0020 in a complete PDF file as Qt wrote it. The entries keep their length, so no
// offset in the file changes.
void mapSpaceGlyphsToSpace(QByteArray &pdf);
