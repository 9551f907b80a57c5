#include "google_mark_painter.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace {

// The mark is tiny and sits in a canvas that may be scaled up; painting it at a few times its
// size keeps its edges sharp.
constexpr qreal supersampling = 4;

} // namespace

const GoogleMarkPainter::Arc GoogleMarkPainter::arcs[4] = {
    {"#4285F4", -9, 99},
    {"#34A853", 90, 99},
    {"#FBBC05", 189, 63},
    {"#EA4335", 252, 81},
};

GoogleMarkPainter::Geometry GoogleMarkPainter::geometryFor(const QSizeF &size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    Geometry g;
    g.stroke = 0.18 * w;
    g.arcRect = QRectF(QPointF(g.stroke / 2, g.stroke / 2), QPointF(w - g.stroke / 2, h - g.stroke / 2));
    g.crossbar = QLineF(0.52 * w, 0.51 * h, 0.92 * w, 0.51 * h);
    return g;
}

GoogleMarkPainter::GoogleMarkPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setMipmap(true);
}

void GoogleMarkPainter::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    setTextureSize(QSize(static_cast<int>(std::ceil(newGeometry.width() * supersampling)),
                         static_cast<int>(std::ceil(newGeometry.height() * supersampling))));
}

void GoogleMarkPainter::paint(QPainter *painter)
{
    const Geometry g = geometryFor(size());
    painter->setRenderHint(QPainter::Antialiasing);

    QPen pen;
    pen.setWidthF(g.stroke);
    pen.setCapStyle(Qt::RoundCap);
    for (const Arc &arc : arcs) {
        pen.setColor(QColor(arc.colour));
        painter->setPen(pen);
        // QPainter counts angles anticlockwise, in sixteenths of a degree.
        painter->drawArc(g.arcRect, qRound(-arc.startDegrees * 16), qRound(-arc.sweepDegrees * 16));
    }

    QPen bar(QColor("#4285F4"));
    bar.setWidthF(g.stroke);
    bar.setCapStyle(Qt::SquareCap);
    painter->setPen(bar);
    painter->drawLine(g.crossbar);
}
