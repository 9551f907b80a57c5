#pragma once

#include <QMetaObject>
#include <QQuickPaintedItem>

// A painted item whose picture stays sharp inside a scaled canvas: its texture follows the
// item's size times the scale it is drawn at on the window (the device pixel ratio is added by
// the scene graph), checked before every frame, so that a window resize that rescales the
// canvas repaints it at the new resolution.
class SharpPaintedItem : public QQuickPaintedItem {
    Q_OBJECT

public:
    explicit SharpPaintedItem(QQuickItem *parent = nullptr);

    // How much larger than its own units the item is drawn on the window (1 off the window).
    qreal sceneScale() const;

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void matchTextureToScene();

    QMetaObject::Connection frameConnection_;
};
