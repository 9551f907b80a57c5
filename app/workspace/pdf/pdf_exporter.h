#pragma once

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

#include "engine/value.h"

// One titled part of an exported document; only a mind map carries a picture (Base64, with
// or without a data-URL prefix).
struct PdfSection {
    QString title;
    QString body;
    std::optional<QString> imageBase64;

    // {"title", "body", "imageBase64"} in this order; no picture is sent as "".
    engine::Value toJson() const;

    bool operator==(const PdfSection &) const = default;
};

// The host's PDF writer, reached over "corvanta.ai/pdf_export".
class PdfExporter {
public:
    // Sends "savePdf" with {"title", "fileName", "sections"} and answers the saved file's full
    // path (nothing when the host answers null). The host's refusals (its error codes) are
    // raised as engine::PlatformException; callers treat every failure alike.
    QCoro::Task<std::optional<QString>> savePdf(QString title, QString fileName, QList<PdfSection> sections) const;
};
