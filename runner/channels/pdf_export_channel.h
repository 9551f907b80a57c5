#pragma once

#include <QObject>

#include "engine/method_channel.h"
#include "engine/value.h"
#include "pdf/pdf_section.h"

// One element of "sections": "title" and "body" as texts ("" when missing or not a text),
// "imageBase64" when it is a text.
PdfSection pdfSectionFromMap(const engine::ValueMap &map);

// "savePdf" {"title", "fileName", "sections"}: writes the document under a free name in the
// Desktop folder and answers the written file's path. The document is laid out and written on a
// worker thread, so a long one never stalls the window. Destroying owner waits for the documents
// being written and drops their answers.
engine::MethodCallHandler pdfExportChannelHandler(QObject *owner);
