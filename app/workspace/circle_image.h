#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QNetworkReply;

// A picture from an address, scaled to cover a circle and clipped to it (the software scene
// graph draws no masks). `ready` turns true once the picture is shown; an address that cannot
// be loaded or decoded leaves it false, so the view shows its fallback.
class CircleImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit CircleImage(QQuickItem *parent = nullptr);
    ~CircleImage() override;

    QUrl source() const { return source_; }
    void setSource(const QUrl &source);
    bool ready() const { return !image_.isNull(); }

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void readyChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;

private:
    void load();
    void dropReply();
    void finish(QNetworkReply *reply);
    void setImage(const QImage &image);

    QUrl source_;
    QImage image_;
    QPointer<QNetworkReply> reply_;
};
