#include "progress_arc.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace {

// Drawn larger than shown, so that the ring stays smooth while it turns.
constexpr qreal supersampling = 2;

} // namespace

ProgressArc::ProgressArc(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ProgressArc::setColor(const QColor &color)
{
    if (color == color_)
        return;
    color_ = color;
    emit appearanceChanged();
    update();
}

void ProgressArc::setStrokeWidth(qreal width)
{
    if (qFuzzyCompare(width, strokeWidth_))
        return;
    strokeWidth_ = width;
    emit appearanceChanged();
    update();
}

void ProgressArc::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    setTextureSize(QSize(static_cast<int>(std::ceil(newGeometry.width() * supersampling)),
                         static_cast<int>(std::ceil(newGeometry.height() * supersampling))));
}

void ProgressArc::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(color_, strokeWidth_);
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    const qreal inset = strokeWidth_ / 2;
    // QPainter counts angles anticlockwise from three o'clock, in sixteenths of a degree: from
    // twelve o'clock, three quarters clockwise.
    painter->drawArc(QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset), 90 * 16, -270 * 16);
}
