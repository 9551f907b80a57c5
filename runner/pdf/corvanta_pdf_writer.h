#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "pdf_section.h"

// Writes the exported document to path as an A4 PDF: text pages with the title, the brand line and
// every section's heading and body, each with a numbered footer, then one page per section
// picture. The file appears under path only once it is complete. Returns nothing on success, else
// the failure's description ("PDF 컨텍스트를 만들지 못했습니다." when the file cannot be started).
// Safe to call from any thread.
std::optional<QString> writeCorvantaPdf(const QString &path, const QString &title, const QList<PdfSection> &sections);
