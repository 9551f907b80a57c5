#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The soft shadow of a rounded box, as the design tools describe it (colour, offset, blur,
// spread). Place it exactly over the box that casts it, before the box; the shadow reaches
// beyond the item. It is drawn from one small prepared image (see ShadowSlices), made at the
// scale the item is shown at, so a shadow costs the same whatever the size of its box.
class BoxShadow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shapeChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal offsetX READ offsetX WRITE setOffsetX NOTIFY shapeChanged)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY shapeChanged)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal spreadRadius READ spreadRadius WRITE setSpreadRadius NOTIFY shapeChanged)
    // The box is opaque: the shadow under it is never seen, so it is not drawn.
    Q_PROPERTY(bool boxOpaque READ boxOpaque WRITE setBoxOpaque NOTIFY shapeChanged)

public:
    explicit BoxShadow(QQuickItem *parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor &color);
    // The corner radius of the box.
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    qreal offsetX() const { return offsetX_; }
    void setOffsetX(qreal offset);
    qreal offsetY() const { return offsetY_; }
    void setOffsetY(qreal offset);
    qreal blurRadius() const { return blurRadius_; }
    void setBlurRadius(qreal blurRadius);
    qreal spreadRadius() const { return spreadRadius_; }
    void setSpreadRadius(qreal spreadRadius);
    bool boxOpaque() const { return boxOpaque_; }
    void setBoxOpaque(bool opaque);

signals:
    void shapeChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void changeShape();
    // Device pixels per item unit where the item is shown, in steps of 1/16 so that resizing
    // a scaled page prepares a handful of images, not one per frame.
    qreal pixelScale() const;
    // A scale of an ancestor changes the pixels the shadow needs.
    void watchAncestors();

    QColor color_ = QColor(0, 0, 0, 31);
    qreal radius_ = 0;
    qreal offsetX_ = 0;
    qreal offsetY_ = 0;
    qreal blurRadius_ = 0;
    qreal spreadRadius_ = 0;
    bool boxOpaque_ = false;
    std::vector<QMetaObject::Connection> ancestorWatches_;
};
