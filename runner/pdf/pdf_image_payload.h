#pragma once

#include <optional>

#include <QByteArray>
#include <QImage>
#include <QString>

// The bytes of a section's picture: the text trimmed and, when it holds a comma, only what follows
// the first one (the payload of a data URL), read as strict standard Base64: padded to a multiple
// of four, nothing outside the alphabet (not even a line break). nullopt when it is not such text.
std::optional<QByteArray> decodePdfImagePayload(const QString &imageText);

// The picture itself, in any format Qt's image readers know, or nullopt.
std::optional<QImage> decodePdfImage(const QString &imageText);
