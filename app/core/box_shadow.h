#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The soft shadow of a rounded box, painted once per size as a blurred image (the software
// scene graph used offscreen draws no shader effects). The item must be larger than the box
// by `margin` on every side; place it with
//   x: box.x + offsetX - margin; y: box.y + offsetY - margin
//   width: box.width + 2 * margin; height: box.height + 2 * margin
class BoxShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shapeChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal spreadRadius READ spreadRadius WRITE setSpreadRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal margin READ margin NOTIFY shapeChanged)

public:
    explicit BoxShadow(QQuickItem *parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor &color);
    qreal radius() const { return radius_; }
    void setRadius(qreal radius);
    // The blur as the design tools give it; the Gaussian's sigma is blurRadius * 0.57735 + 0.5.
    qreal blurRadius() const { return blurRadius_; }
    void setBlurRadius(qreal blurRadius);
    qreal spreadRadius() const { return spreadRadius_; }
    void setSpreadRadius(qreal spreadRadius);
    // How far the shadow reaches beyond the box.
    qreal margin() const;

    void paint(QPainter *painter) override;

signals:
    void shapeChanged();

private:
    qreal sigma() const;
    void changeShape();

    QColor color_ = QColor(0, 0, 0, 31);
    qreal radius_ = 0;
    qreal blurRadius_ = 0;
    qreal spreadRadius_ = 0;
};
