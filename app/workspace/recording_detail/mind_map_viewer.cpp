#include "mind_map_viewer.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "mind_map_image.h"

MindMapViewer::MindMapViewer(QQuickItem *parent) : SharpPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void MindMapViewer::setImageText(const QString &text)
{
    if (text == imageText_)
        return;
    imageText_ = text;
    picture_ = mindMapPicture(text);
    resetView();
    emit imageTextChanged();
    update();
}

void MindMapViewer::setPadding(qreal padding)
{
    if (padding == padding_)
        return;
    padding_ = padding;
    emit paddingChanged();
    update();
}

void MindMapViewer::resetView()
{
    scale_ = 1;
    offset_ = QPointF();
    emit viewChanged();
}

QRectF MindMapViewer::fittedRect() const
{
    if (picture_.isNull())
        return {};
    const QRectF area(padding_, padding_, std::max<qreal>(0, width() - 2 * padding_),
                      std::max<qreal>(0, height() - 2 * padding_));
    const qreal fit = std::min(area.width() / picture_.width(), area.height() / picture_.height());
    const QSizeF drawn(picture_.width() * fit, picture_.height() * fit);
    return QRectF(area.center().x() - drawn.width() / 2, area.center().y() - drawn.height() / 2, drawn.width(),
                  drawn.height());
}

void MindMapViewer::zoomAt(QPointF focus, qreal factor)
{
    if (!(factor > 0))
        return;
    const qreal next = std::clamp(scale_ * factor, minScale, maxScale);
    if (next == scale_)
        return;
    // The content point under the focus stays there.
    offset_ = focus - (focus - offset_) * (next / scale_);
    scale_ = next;
    emit viewChanged();
    update();
}

void MindMapViewer::panBy(QPointF delta)
{
    if (delta.isNull())
        return;
    offset_ += delta;
    emit viewChanged();
    update();
}

void MindMapViewer::paint(QPainter *painter)
{
    if (picture_.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->translate(offset_);
    painter->scale(scale_, scale_);
    painter->drawImage(fittedRect(), picture_);
}

void MindMapViewer::mousePressEvent(QMouseEvent *event)
{
    lastDrag_ = event->position();
    // A drag on the picture pans it; an enclosing list must not take it over as a scroll.
    setKeepMouseGrab(true);
    event->accept();
}

void MindMapViewer::mouseMoveEvent(QMouseEvent *event)
{
    panBy(event->position() - lastDrag_);
    lastDrag_ = event->position();
    event->accept();
}

void MindMapViewer::mouseReleaseEvent(QMouseEvent *event)
{
    setKeepMouseGrab(false);
    event->accept();
}

void MindMapViewer::wheelEvent(QWheelEvent *event)
{
    // One wheel notch (120) zooms by a tenth, as a scroll-driven viewer does.
    const qreal steps = event->angleDelta().y() / 120.0;
    if (steps == 0) {
        event->ignore();
        return;
    }
    zoomAt(event->position(), std::pow(1.1, steps));
    event->accept();
}

bool MindMapViewer::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            zoomAt(gesture->position(), 1 + gesture->value());
            return true;
        }
    }
    return SharpPaintedItem::event(event);
}
