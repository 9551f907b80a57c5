#include "box_shadow.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Three box blurs in a row approximate a Gaussian of the given sigma.
std::array<int, 3> boxWidthsFor(qreal sigma)
{
    const qreal ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const qreal m = (12 * sigma * sigma - 3 * lower * lower - 12 * lower - 9) / (-4 * lower - 4);
    const int lowerCount = static_cast<int>(std::round(m));
    std::array<int, 3> widths{};
    for (int i = 0; i < 3; ++i)
        widths[i] = i < lowerCount ? lower : upper;
    return widths;
}

// One running-sum box blur of radius r along a line of `count` samples `stride` apart.
void blurLine(uchar *line, int count, int stride, int r, std::vector<int> &scratch)
{
    if (r <= 0 || count <= 0)
        return;
    scratch.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        scratch[static_cast<size_t>(i)] = line[i * stride];
    const int window = 2 * r + 1;
    long sum = 0;
    auto at = [&](int i) { return i < 0 || i >= count ? 0 : scratch[static_cast<size_t>(i)]; };
    for (int i = -r; i <= r; ++i)
        sum += at(i);
    for (int i = 0; i < count; ++i) {
        line[i * stride] = static_cast<uchar>(std::clamp<long>((sum + window / 2) / window, 0, 255));
        sum += at(i + r + 1) - at(i - r);
    }
}

void gaussianBlurAlpha(QImage &alpha, qreal sigma)
{
    std::vector<int> scratch;
    const int width = alpha.width();
    const int height = alpha.height();
    const auto stride = static_cast<int>(alpha.bytesPerLine());
    for (int box : boxWidthsFor(sigma)) {
        const int r = (box - 1) / 2;
        for (int y = 0; y < height; ++y)
            blurLine(alpha.scanLine(y), width, 1, r, scratch);
        for (int x = 0; x < width; ++x)
            blurLine(alpha.bits() + x, height, stride, r, scratch);
    }
}

} // namespace

BoxShadow::BoxShadow(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void BoxShadow::setColor(const QColor &color)
{
    if (color == color_)
        return;
    color_ = color;
    changeShape();
}

void BoxShadow::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, radius_))
        return;
    radius_ = radius;
    changeShape();
}

void BoxShadow::setBlurRadius(qreal blurRadius)
{
    if (qFuzzyCompare(blurRadius, blurRadius_))
        return;
    blurRadius_ = std::max<qreal>(0, blurRadius);
    changeShape();
}

void BoxShadow::setSpreadRadius(qreal spreadRadius)
{
    if (qFuzzyCompare(spreadRadius, spreadRadius_))
        return;
    spreadRadius_ = spreadRadius;
    changeShape();
}

qreal BoxShadow::sigma() const
{
    return blurRadius_ > 0 ? blurRadius_ * 0.57735 + 0.5 : 0;
}

qreal BoxShadow::margin() const
{
    return std::ceil(3 * sigma() + std::max<qreal>(0, spreadRadius_));
}

void BoxShadow::changeShape()
{
    emit shapeChanged();
    update();
}

void BoxShadow::paint(QPainter *painter)
{
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QSize pixels(static_cast<int>(std::ceil(width() * scale)), static_cast<int>(std::ceil(height() * scale)));
    if (pixels.isEmpty())
        return;

    QImage alpha(pixels, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter shape(&alpha);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.scale(scale, scale);
        const qreal inset = margin() - spreadRadius_;
        const QRectF box = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
        QPainterPath path;
        const qreal corner = std::max<qreal>(0, radius_ + spreadRadius_);
        path.addRoundedRect(box, corner, corner);
        shape.fillPath(path, Qt::black);
    }
    gaussianBlurAlpha(alpha, sigma() * scale);

    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    const QRgb base = color_.rgba();
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar *in = alpha.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const int a = in[x] * qAlpha(base) / 255;
            out[x] = qPremultiply(qRgba(qRed(base), qGreen(base), qBlue(base), a));
        }
    }
    shadow.setDevicePixelRatio(scale);
    painter->drawImage(QPointF(0, 0), shadow);
}
