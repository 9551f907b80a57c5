#include "pdf_export_report.h"

#include <optional>

#include "base/failure_log.h"
#include "base/log_categories.h"

QCoro::Task<> savePdfAndReport(QPointer<QObject> owner, PdfExporter exporter, QString title, QString fileName,
                               QList<PdfSection> sections, ShowPdfResult showDialog)
{
    bool failed = false;
    try {
        auto saving = exporter.savePdf(std::move(title), std::move(fileName), std::move(sections));
        const std::optional<QString> path = co_await std::move(saving);
        if (!owner || !path)
            co_return;
        auto showing = showDialog(true, QStringLiteral("PDF를 저장했습니다."), *path);
        co_await std::move(showing);
    } catch (const std::exception &) {
        qCWarning(lcPdf) << "PDF export failed:" << describeFailure(std::current_exception());
        failed = true;
    }
    if (!failed || !owner)
        co_return;
    auto showing = showDialog(false, QStringLiteral("PDF를 저장하지 못했습니다."), QStringLiteral("잠시 후 다시 시도해 주세요."));
    co_await std::move(showing);
}
