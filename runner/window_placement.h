#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Top-left corner for a window frame of the given size, centred in the screen's available
// area. A frame larger than the area is moved right and down until its corner (and so its
// title bar) is inside the area; it then reaches past the area's right or bottom edge instead.
QPoint centredWindowPosition(const QSize &frame, const QRect &available);
