#pragma once

#include <QLineF>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// The four-colour "G" of the Google sign-in button, drawn from arcs.
class GoogleMarkPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    struct Geometry {
        qreal stroke = 0;
        QRectF arcRect;
        QLineF crossbar;
    };
    struct Arc {
        const char *colour;
        qreal startDegrees; // clockwise from the positive x-axis
        qreal sweepDegrees; // clockwise
    };
    static const Arc arcs[4];

    static Geometry geometryFor(const QSizeF &size);

    explicit GoogleMarkPainter(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
};
