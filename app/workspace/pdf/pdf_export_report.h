#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <functional>

#include "pdf_exporter.h"

// The one way both "PDF 저장" buttons (a recording's and an AI note's) save and tell the user:
// the host writes the document; its path comes back in the saved dialog, any failure in the
// failure dialog. The view shows each dialog in its PdfResultDialog.

// Shows one outcome dialog (whether the file was saved, title, message) and completes once the
// user has closed it (as DialogRequest::ask does).
using ShowPdfResult = std::function<QCoro::Task<QVariant>(bool saved, QString title, QString message)>;

// Sends the document and awaits the host's answer with no time limit, then shows the saved
// dialog with the path and waits for it to close; a refusal or failed call shows the failure
// dialog instead. Nothing is shown when `owner` (the view's state) is gone by then or the host
// answers null. `showDialog` is only called while `owner` exists.
QCoro::Task<> savePdfAndReport(QPointer<QObject> owner, PdfExporter exporter, QString title, QString fileName,
                               QList<PdfSection> sections, ShowPdfResult showDialog);
