#pragma once

#include <QStringList>

// The text that the fonts' ToUnicode maps give each glyph of a written PDF (the writer leaves the
// maps uncompressed), from single entries (bfchar) and ranges (bfrange) alike; the missing glyph 0
// is left out.
QStringList toUnicodeTexts(const QString &pdf);
