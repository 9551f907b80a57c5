#pragma once

#include "mindmap_content.h"

#include <QImage>

// Draws the centre in the middle and the branches as cards in a left and a right column,
// joined to the centre by curves. Sized for the detail page's mind-map panel.
QImage paintMindMap(const MindMapContent &content, const QString &fontFamily);
