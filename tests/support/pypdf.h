#pragma once

#include <QString>
#include <QStringList>

// Reads written PDF files with pypdf (Debian's python3-pypdf): unlike poppler it takes the fonts'
// ToUnicode maps as they are and keeps every white-space character it reads, as copy and paste,
// search and indexers of other viewers do.
namespace pypdf {

// The extracted text of every page, one element per page; empty (after a warning) when the reader
// failed.
QStringList pageTexts(const QString &pdf);

} // namespace pypdf
