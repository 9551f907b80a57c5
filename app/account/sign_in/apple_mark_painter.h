#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The Apple logo of the Apple sign-in button: the outline of the Material Icons glyph U+EA80,
// drawn as a path so that the sign-in page needs no icon font.
class AppleMarkPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    // The glyph's outline in a box of one em (0, 0) to (1, 1), as the font draws it.
    static QPainterPath outline();

    explicit AppleMarkPainter(QQuickItem *parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void colorChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QColor color_;
};
