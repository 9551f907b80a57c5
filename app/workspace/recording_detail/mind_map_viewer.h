#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/sharp_painted_item.h"

// The mind-map picture of an AI result, fitted inside the item (keeping its aspect ratio,
// centred, `padding` from each edge) in a pan-and-zoom viewer: dragging pans freely, the wheel
// or a pinch zooms about the pointer between minScale and maxScale. Drawn from the full picture
// at every zoom, so it stays sharp.
class MindMapViewer : public SharpPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString imageText READ imageText WRITE setImageText NOTIFY imageTextChanged)
    Q_PROPERTY(qreal padding READ padding WRITE setPadding NOTIFY paddingChanged)
    // The text decoded into a picture; the view shows the decoding failure otherwise.
    Q_PROPERTY(bool decoded READ decoded NOTIFY imageTextChanged)
    Q_PROPERTY(qreal zoom READ zoom NOTIFY viewChanged)

public:
    static constexpr qreal minScale = 0.6;
    static constexpr qreal maxScale = 4.0;

    explicit MindMapViewer(QQuickItem *parent = nullptr);

    QString imageText() const { return imageText_; }
    // A new text shows its picture from the start (fitted, not zoomed).
    void setImageText(const QString &text);
    qreal padding() const { return padding_; }
    void setPadding(qreal padding);
    bool decoded() const { return !picture_.isNull(); }
    qreal zoom() const { return scale_; }
    QPointF offset() const { return offset_; }

    // Scales by `factor` about `focus` (item coordinates), within minScale..maxScale.
    Q_INVOKABLE void zoomAt(QPointF focus, qreal factor);
    Q_INVOKABLE void panBy(QPointF delta);

    // Where the fitted picture lies before any pan or zoom.
    QRectF fittedRect() const;

    void paint(QPainter *painter) override;

signals:
    void imageTextChanged();
    void paddingChanged();
    void viewChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    void resetView();

    QString imageText_;
    QImage picture_;
    qreal padding_ = 0;
    // The view: a content point p is drawn at p * scale_ + offset_.
    qreal scale_ = 1;
    QPointF offset_;
    QPointF lastDrag_;
};
