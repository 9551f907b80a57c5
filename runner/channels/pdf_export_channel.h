#pragma once

#include <functional>
#include <optional>

#include <QObject>

#include "engine/method_channel.h"
#include "engine/value.h"
#include "pdf/corvanta_pdf_writer.h"
#include "pdf/pdf_section.h"

// One element of "sections": "title" and "body" as texts ("" when missing or not a text),
// "imageBase64" when it is a text.
PdfSection pdfSectionFromMap(const engine::ValueMap &map);

// Writes one document to a path: nothing on success, else the failure's description.
using PdfDocumentWriter =
    std::function<std::optional<QString>(const QString &path, const QString &title, const QList<PdfSection> &sections)>;

// "savePdf" {"title", "fileName", "sections"}: writes the document under a free name in the
// Desktop folder and answers the written file's path. The document is laid out and written on a
// worker thread, so a long one never stalls the window; a writer that fails in any way (even by
// throwing) answers "pdf_save_failed" and leaves its thread free. Destroying owner waits for the
// documents being written and drops their answers. write is the document writer (tests give
// their own).
engine::MethodCallHandler pdfExportChannelHandler(QObject *owner, PdfDocumentWriter write = writeCorvantaPdf);
