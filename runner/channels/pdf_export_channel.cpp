#include "pdf_export_channel.h"

#include <exception>
#include <memory>
#include <new>

#include <QDir>
#include <QFutureWatcher>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "channel_args.h"
#include "ensure_folder.h"
#include "log_categories.h"
#include "pdf/pdf_file_names.h"

using engine::MethodResult;
using engine::Value;

namespace {

struct SavePdfRequest {
    QString title;
    QString fileName;
    QList<PdfSection> sections;
};

QString textOrEmpty(const engine::ValueMap &map, const std::string &key)
{
    const std::string *text = channel_args::text(map, key);
    return text ? QString::fromStdString(*text) : QString();
}

std::optional<SavePdfRequest> readSavePdfRequest(const Value &arguments)
{
    const engine::ValueMap *args = channel_args::textKeyedMap(arguments);
    if (!args)
        return std::nullopt;
    const std::string *title = channel_args::text(*args, "title");
    const std::string *fileName = channel_args::text(*args, "fileName");
    const Value *sections = arguments.find("sections");
    const engine::ValueList *list = sections ? sections->asList() : nullptr;
    if (!title || !fileName || !list)
        return std::nullopt;
    SavePdfRequest request{QString::fromStdString(*title), QString::fromStdString(*fileName), {}};
    request.sections.reserve(qsizetype(list->size()));
    for (const Value &element : *list) {
        const engine::ValueMap *map = channel_args::textKeyedMap(element);
        if (!map)
            return std::nullopt;
        request.sections.append(pdfSectionFromMap(*map));
    }
    return request;
}

void answerSaveFailed(const MethodResult &result, const QString &description)
{
    result.error("pdf_save_failed", "PDF를 저장하지 못했습니다.", Value(description.toStdString()));
}

// The Desktop folder, created when missing, or nullopt after answering the failure.
std::optional<QString> prepareDesktopFolder(const MethodResult &result)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty()) {
        qCWarning(lcHostPdf) << "no Desktop folder is known for this user";
        answerSaveFailed(result, QStringLiteral("No Desktop folder is known for this user."));
        return std::nullopt;
    }
    const QString folder = QDir::cleanPath(desktop);
    if (const std::string error = ensureFolder(folder.toStdString()); !error.empty()) {
        qCWarning(lcHostPdf) << "the Desktop folder is not usable:" << error.c_str();
        answerSaveFailed(result, QString::fromStdString(error));
        return std::nullopt;
    }
    return folder;
}

// Runs the writer so that whatever it throws is answered as a failure like any other: taken from
// the finished task, a thrown failure would unwind through the window's event loop and end the
// program.
std::optional<QString> writeCatchingFailures(const PdfDocumentWriter &write, const QString &path, const QString &title,
                                             const QList<PdfSection> &sections)
{
    try {
        return write(path, title, sections);
    } catch (const std::bad_alloc &) {
        qCWarning(lcHostPdf) << "the document did not fit in memory";
        return QStringLiteral("PDF를 만들 메모리가 부족합니다.");
    } catch (const std::exception &failure) {
        qCWarning(lcHostPdf) << "the document could not be written:" << failure.what();
    } catch (...) {
        qCWarning(lcHostPdf) << "the document could not be written: unknown failure";
    }
    return QStringLiteral("PDF를 만드는 중에 예상하지 못한 오류가 났습니다.");
}

// Paths chosen for exports still being written: their files appear only when complete, so
// without this two quick exports of one name would both pick it.
using ReservedPaths = std::shared_ptr<QSet<QString>>;

void savePdf(const Value &arguments, const MethodResult &result, QObject *owner, QThreadPool *writers,
             const ReservedPaths &reserved, const PdfDocumentWriter &write)
{
    std::optional<SavePdfRequest> request = readSavePdfRequest(arguments);
    if (!request) {
        qCWarning(lcHostPdf) << "savePdf refused: the arguments are not a title, a file name and a section list";
        result.error("invalid_pdf_args", "PDF 저장 정보를 확인하지 못했습니다.");
        return;
    }
    const std::optional<QString> folder = prepareDesktopFolder(result);
    if (!folder)
        return;
    const QString path = uniquePdfUrl(*folder, sanitizePdfFileName(request->fileName), *reserved);
    reserved->insert(path);

    auto *watcher = new QFutureWatcher<std::optional<QString>>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, result, path, reserved] {
        reserved->remove(path);
        const std::optional<QString> failure = watcher->result();
        watcher->deleteLater();
        if (failure)
            answerSaveFailed(result, *failure);
        else
            result.success(Value(path.toStdString()));
    });
    watcher->setFuture(QtConcurrent::run(writers, [write, path, title = request->title, sections = request->sections] {
        return writeCatchingFailures(write, path, title, sections);
    }));
}

} // namespace

PdfSection pdfSectionFromMap(const engine::ValueMap &map)
{
    PdfSection section{textOrEmpty(map, "title"), textOrEmpty(map, "body"), std::nullopt};
    if (const std::string *image = channel_args::text(map, "imageBase64"))
        section.image = QString::fromStdString(*image);
    return section;
}

engine::MethodCallHandler pdfExportChannelHandler(QObject *owner, PdfDocumentWriter write)
{
    // Writers draw with the application's fonts, which go with the application object. The pool
    // goes with the owner (the window, destroyed first) and waits for documents still being
    // written, so quitting right after an export completes the file instead of crashing.
    QPointer<QThreadPool> writers = owner ? new QThreadPool(owner) : nullptr;
    return [owner = QPointer<QObject>(owner), writers, reserved = std::make_shared<QSet<QString>>(), write = std::move(write)](
               const engine::MethodCall &call, const MethodResult &result) {
        if (call.method != "savePdf") {
            result.notImplemented();
            return;
        }
        if (!owner || !writers)
            return;
        savePdf(call.arguments, result, owner.data(), writers.data(), reserved, write);
    };
}
