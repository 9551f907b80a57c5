#pragma once

#include <optional>

#include <QString>

// One titled part of an exported document; image holds the picture as Base64 or a data URL.
struct PdfSection {
    QString title;
    QString body;
    std::optional<QString> image;
};
