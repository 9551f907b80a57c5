#pragma once

#include <QPointF>
#include <QRectF>

// The exported document's pages. Lengths are in points (A4 is 595 x 842 points); the writer runs at
// ten device units per point, because Qt rounds every font's size to whole device units and at
// one unit per point the body's 11.5 points would be drawn at 12.
namespace pdf_geometry {

constexpr qreal unitsPerPoint = 10;
constexpr qreal pageWidth = 595;
constexpr qreal pageHeight = 842;
constexpr qreal pageMargin = 54;
constexpr qreal textWidth = pageWidth - 2 * pageMargin;   // 487
constexpr qreal textHeight = pageHeight - 2 * pageMargin; // 734
constexpr QPointF footerTopLeft(pageMargin, pageHeight - pageMargin + 20);
// The bottom of the picture page's heading line; the picture box lies 22 below it.
constexpr qreal imageHeadingBottom = pageMargin + 22;
constexpr QRectF imageBox(pageMargin, 98, textWidth, pageHeight - 108 - 62); // 672 high, centre y 434
constexpr qreal lineSpacing = 4; // between the lines of a paragraph, and after its last

constexpr qreal device(qreal points)
{
    return points * unitsPerPoint;
}
constexpr QPointF device(const QPointF &points)
{
    return QPointF(device(points.x()), device(points.y()));
}
constexpr QRectF device(const QRectF &points)
{
    return QRectF(device(points.x()), device(points.y()), device(points.width()), device(points.height()));
}

} // namespace pdf_geometry
