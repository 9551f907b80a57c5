#include "circle_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>

#include <cmath>

#include "core/log_categories.h"

namespace {

// Drawn inside a canvas that may be scaled up: painted at a few times its size it stays sharp.
constexpr qreal supersampling = 3;
// Profile pictures are small; anything larger is not one.
constexpr qint64 maxImageBytes = 8 * 1024 * 1024;

} // namespace

CircleImage::CircleImage(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setMipmap(true);
}

CircleImage::~CircleImage()
{
    dropReply();
}

void CircleImage::dropReply()
{
    if (!reply_)
        return;
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
    reply_.clear();
}

void CircleImage::setSource(const QUrl &source)
{
    if (source_ == source)
        return;
    source_ = source;
    emit sourceChanged();
    if (isComponentComplete())
        load();
}

void CircleImage::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    load();
}

void CircleImage::load()
{
    dropReply();
    setImage(QImage());
    QQmlEngine *engine = qmlEngine(this);
    if (source_.isEmpty() || !engine)
        return;
    if (source_.isLocalFile() || source_.scheme() == QStringLiteral("qrc")) {
        setImage(QImage(source_.isLocalFile() ? source_.toLocalFile() : u':' + source_.path()));
        return;
    }
    QNetworkRequest request(source_);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = engine->networkAccessManager()->get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > maxImageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void CircleImage::finish(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != reply_)
        return;
    reply_.clear();
    if (reply->error() != QNetworkReply::NoError) {
        qCDebug(lcUi) << "profile picture not loaded:" << reply->errorString();
        return;
    }
    QByteArray bytes = reply->readAll();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    if (image.isNull())
        qCDebug(lcUi) << "profile picture not decoded:" << reader.errorString();
    setImage(image);
}

void CircleImage::setImage(const QImage &image)
{
    const bool wasReady = ready();
    image_ = image;
    update();
    if (wasReady != ready())
        emit readyChanged();
}

void CircleImage::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    setTextureSize(QSize(static_cast<int>(std::ceil(newGeometry.width() * supersampling)),
                         static_cast<int>(std::ceil(newGeometry.height() * supersampling))));
}

void CircleImage::paint(QPainter *painter)
{
    if (image_.isNull())
        return;
    const QRectF box(QPointF(0, 0), size());
    QPainterPath circle;
    circle.addEllipse(box);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(circle);
    // Cover: the shorter side fills the circle, the longer one is cut evenly.
    const QSizeF covered = QSizeF(image_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(box.center().x() - covered.width() / 2, box.center().y() - covered.height() / 2,
                        covered.width(), covered.height());
    painter->drawImage(target, image_);
}
