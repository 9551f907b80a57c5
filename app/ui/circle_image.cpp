#include "circle_image.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>

#include "base/log_categories.h"
#include "supabase/client.h"

namespace {

// A profile picture is at most a few megabytes; anything larger is not drawn.
constexpr qint64 maxImageBytes = 8 * 1024 * 1024;

std::chrono::milliseconds stallLimit = supabase::Client::defaultStallLimit;

} // namespace

void CircleImage::setStallLimit(std::chrono::milliseconds limit)
{
    stallLimit = limit;
}

CircleImage::CircleImage(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

CircleImage::~CircleImage()
{
    // Aborting answers at once; that answer must not reach this half-destroyed item.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

void CircleImage::setSource(const QUrl &source)
{
    if (source_ == source)
        return;
    source_ = source;
    emit sourceChanged();
    load();
}

void CircleImage::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(cornerRadius_, radius))
        return;
    cornerRadius_ = radius;
    emit cornerRadiusChanged();
    update();
}

void CircleImage::setStatus(const QString &status)
{
    if (status_ == status)
        return;
    status_ = status;
    emit statusChanged();
}

QNetworkAccessManager *CircleImage::network()
{
    // The engine's manager shares its cache and proxy settings with the other images.
    if (QQmlEngine *engine = qmlEngine(this))
        return engine->networkAccessManager();
    if (!ownNetwork_)
        ownNetwork_ = new QNetworkAccessManager(this);
    return ownNetwork_;
}

void CircleImage::load()
{
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    image_ = QImage();
    update();
    if (source_.isEmpty()) {
        setStatus(QStringLiteral("none"));
        return;
    }
    setStatus(QStringLiteral("loading"));
    QNetworkRequest request(source_);
    request.setTransferTimeout(static_cast<int>(stallLimit.count()));
    QNetworkReply *reply = network()->get(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > maxImageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishLoading(reply); });
}

void CircleImage::finishLoading(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != reply_)
        return;
    reply_.clear();
    QImage image;
    if (reply->error() == QNetworkReply::NoError)
        image.loadFromData(reply->readAll());
    if (image.isNull()) {
        qCDebug(lcUi) << "picture did not load:" << reply->url().toString(QUrl::RemoveQuery) << reply->errorString();
        setStatus(QStringLiteral("error"));
        return;
    }
    image_ = std::move(image);
    setStatus(QStringLiteral("ready"));
    update();
}

void CircleImage::paint(QPainter *painter)
{
    if (image_.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF box(0, 0, width(), height());
    // Cover: the smaller scale that still fills the box in both directions.
    const qreal scale = qMax(box.width() / image_.width(), box.height() / image_.height());
    const QSizeF drawn(image_.width() * scale, image_.height() * scale);
    const QRectF target(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2, drawn.width(),
                        drawn.height());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath outline;
    if (cornerRadius_ < 0)
        outline.addEllipse(box);
    else
        outline.addRoundedRect(box, cornerRadius_, cornerRadius_);
    // Scaled once with a smooth filter (a large photo sampled straight down to the outline
    // would look grainy), then drawn as a textured brush, which keeps the outline's edge
    // anti-aliased where a clip path would not.
    const qreal pixelRatio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QImage scaled = image_.scaled((drawn * pixelRatio).toSize().expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation);
    QBrush brush(scaled);
    QTransform placement;
    placement.translate(target.x(), target.y());
    placement.scale(1 / pixelRatio, 1 / pixelRatio);
    brush.setTransform(placement);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->drawPath(outline);
}
