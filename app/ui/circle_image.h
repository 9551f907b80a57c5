#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

// A picture loaded from an address and drawn in a circle filling the item (or, with a
// `cornerRadius` of 0 or more, a rounded rectangle), scaled to cover it and centred, with an
// anti-aliased edge. `status` tells the view when to draw a placeholder instead: "none" (no
// address), "loading", "ready" or "error".
class CircleImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    // Negative (the default): a circle.
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

public:
    explicit CircleImage(QQuickItem *parent = nullptr);
    ~CircleImage() override;

    QUrl source() const { return source_; }
    void setSource(const QUrl &source);
    QString status() const { return status_; }
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);

    void paint(QPainter *painter) override;

    // How long a picture's download may go without a byte before it ends in "error". Pictures
    // come from the cloud's storage (or a sign-in provider's), so the cloud's requests' limit;
    // tests shorten it. Applies to downloads started from then on.
    static void setStallLimit(std::chrono::milliseconds limit);

signals:
    void sourceChanged();
    void statusChanged();
    void cornerRadiusChanged();

private:
    void load();
    void finishLoading(QNetworkReply *reply);
    void setStatus(const QString &status);
    QNetworkAccessManager *network();

    QUrl source_;
    QString status_ = QStringLiteral("none");
    qreal cornerRadius_ = -1;
    QImage image_;
    QPointer<QNetworkReply> reply_;
    QNetworkAccessManager *ownNetwork_ = nullptr;
};
