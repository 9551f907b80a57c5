#pragma once

#include <QStringList>

// Reads written PDF files with pdfminer (Debian's python3-pdfminer), which groups characters into
// lines by their places and takes the fonts' ToUnicode maps as they are.
namespace pdfminer {

// The extracted text of every page, one element per page; empty (after a warning) when the reader
// failed.
QStringList pageTexts(const QString &pdf);

} // namespace pdfminer
