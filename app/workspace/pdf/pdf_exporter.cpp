#include "pdf_exporter.h"

#include "base/log_categories.h"
#include "host/app_host.h"

namespace {

const QString kPdfExportChannel = QStringLiteral("corvanta.ai/pdf_export");

} // namespace

engine::Value PdfSection::toJson() const
{
    return engine::ValueMap{
        {"title", title.toStdString()},
        {"body", body.toStdString()},
        {"imageBase64", imageBase64.value_or(QString()).toStdString()},
    };
}

QCoro::Task<std::optional<QString>> PdfExporter::savePdf(QString title, QString fileName,
                                                         QList<PdfSection> sections) const
{
    engine::ValueList wireSections;
    wireSections.reserve(sections.size());
    for (const PdfSection &section : sections)
        wireSections.push_back(section.toJson());
    const engine::ValueMap arguments{
        {"title", title.toStdString()},
        {"fileName", fileName.toStdString()},
        {"sections", std::move(wireSections)},
    };
    qCDebug(lcPdf) << "savePdf with" << sections.size() << "sections";
    auto saving = app_host::channel(kPdfExportChannel).call("savePdf", arguments);
    const engine::Value answer = co_await std::move(saving);
    if (const std::string *path = answer.asString())
        co_return QString::fromStdString(*path);
    co_return std::nullopt;
}
