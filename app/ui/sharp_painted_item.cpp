#include "sharp_painted_item.h"

#include <QLineF>
#include <QQuickWindow>
#include <QtMath>

SharpPaintedItem::SharpPaintedItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

qreal SharpPaintedItem::sceneScale() const
{
    if (!window())
        return 1;
    const qreal scale = QLineF(mapToScene(QPointF(0, 0)), mapToScene(QPointF(1, 0))).length();
    return scale > 0 ? scale : 1;
}

void SharpPaintedItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange) {
        disconnect(frameConnection_);
        if (value.window)
            frameConnection_ = connect(value.window, &QQuickWindow::afterAnimating, this,
                                       &SharpPaintedItem::matchTextureToScene);
    }
    QQuickPaintedItem::itemChange(change, value);
}

void SharpPaintedItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    matchTextureToScene();
}

void SharpPaintedItem::matchTextureToScene()
{
    const qreal scale = sceneScale();
    const QSize texture(qMax(1, qCeil(width() * scale)), qMax(1, qCeil(height() * scale)));
    if (texture == textureSize())
        return;
    setTextureSize(texture);
    update();
}
