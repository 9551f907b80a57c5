#include "apple_mark_painter.h"

#include <QPainter>

#include <cmath>

namespace {

// The mark is small and sits in a canvas that may be scaled up; painting it at a few times its
// size keeps its edges sharp.
constexpr qreal supersampling = 4;

// The glyph in font units: 512 to the em, measured up from the baseline, which is the bottom
// of the em box (the font's ascent is the whole em). TrueType outlines are quadratic curves.
constexpr qreal unitsPerEm = 512;
enum Kind { Move, Quad };
struct Step {
    Kind kind;
    qreal x1, y1, x2 = 0, y2 = 0;
};
constexpr Step outlineSteps[] = {
    {Move, 364, 79},
    {Quad, 348, 64, 331.5, 64.5},
    {Quad, 315, 65, 298, 72},
    {Quad, 281, 79, 264, 79.5},
    {Quad, 247, 80, 229, 72},
    {Quad, 206, 62, 191.5, 64.5},
    {Quad, 177, 67, 164, 79},
    {Quad, 132, 112, 115, 148.5},
    {Quad, 98, 185, 95, 221},
    {Quad, 92, 257, 102, 287},
    {Quad, 112, 317, 135, 335.5},
    {Quad, 158, 354, 193, 356},
    {Quad, 215, 355, 230.5, 347.5},
    {Quad, 246, 340, 259, 339},
    {Quad, 278, 343, 296.5, 350.5},
    {Quad, 315, 358, 335, 357},
    {Quad, 383, 353, 407, 319},
    {Quad, 383, 304, 372.5, 282},
    {Quad, 362, 260, 364.5, 237},
    {Quad, 367, 214, 381, 195},
    {Quad, 395, 176, 418, 166},
    {Quad, 409, 142, 396, 119.5},
    {Quad, 383, 97, 364, 79},
    {Move, 257, 357},
    {Quad, 255, 381, 266, 401},
    {Quad, 277, 421, 295.5, 433.5},
    {Quad, 314, 446, 336, 448},
    {Quad, 339, 427, 331, 410},
    {Quad, 323, 393, 310, 380.5},
    {Quad, 297, 368, 282.5, 361.5},
    {Quad, 268, 355, 257, 357},
};

} // namespace

QPainterPath AppleMarkPainter::outline()
{
    QPainterPath path;
    auto em = [](qreal x, qreal y) { return QPointF(x / unitsPerEm, 1 - y / unitsPerEm); };
    for (const Step &step : outlineSteps) {
        if (step.kind == Move)
            path.moveTo(em(step.x1, step.y1));
        else
            path.quadTo(em(step.x1, step.y1), em(step.x2, step.y2));
    }
    return path;
}

AppleMarkPainter::AppleMarkPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setMipmap(true);
}

void AppleMarkPainter::setColor(const QColor &color)
{
    if (color == color_)
        return;
    color_ = color;
    emit colorChanged();
    update();
}

void AppleMarkPainter::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    setTextureSize(QSize(static_cast<int>(std::ceil(newGeometry.width() * supersampling)),
                         static_cast<int>(std::ceil(newGeometry.height() * supersampling))));
}

void AppleMarkPainter::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->scale(width(), height());
    painter->fillPath(outline(), color_);
}
