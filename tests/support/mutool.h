#pragma once

#include <QStringList>

// Reads written PDF files with MuPDF's mutool (Debian's mupdf-tools), the engine of several
// viewers, which writes U+FFFD for a glyph its font's ToUnicode map leaves out.
namespace mutool {

// The extracted text of every page, one element per page; empty (after a warning) when the tool
// failed.
QStringList pageTexts(const QString &pdf);

} // namespace mutool
