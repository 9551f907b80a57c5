#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// The mind-map picture of an AI result, from the text the service sends: the text trimmed;
// when it holds a comma, only what follows the last one, trimmed again (a data URL's media
// type and Base64 marker go); then strict standard Base64 (padded to a multiple of four, no
// character outside the alphabet). Blank text and any decoding error give nothing.
std::optional<QByteArray> decodeMindMapImage(const QString &imageText);

// True when the text is blank after trimming: the views show "no mind map" rather than a
// decoding failure.
bool isBlankMindMapText(const QString &imageText);

// The decoded picture, or a null image when the text does not decode or its bytes are no
// picture Qt can read.
QImage mindMapPicture(const QString &imageText);
