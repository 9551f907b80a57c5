#pragma once

#include <QRawFont>

// A font of empty glyphs, one em wide each, that carries text the page shows otherwise (colour
// emoji, drawn as pictures). Its glyphs are numbered 1 to textLayerGlyphCount; which text each
// stands for is the document's to say in its text map. Made and registered with the application's
// fonts once per process (safe from any thread); an invalid font when that failed.
constexpr quint32 textLayerGlyphCount = 4095;
QRawFont textLayerFont(qreal pixelSize);
