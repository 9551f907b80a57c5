#include "shadow_slices.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <tuple>

namespace {

// Pixels of edge between the two mirrored halves of a sliced axis; identical by construction.
constexpr int kMiddle = 2;
// Image pixels per sigma of blur, at least: drawn magnified by linear filtering, the blur's
// smooth profile then differs from one sampled at every device pixel by well under a level.
constexpr qreal kSamplesPerSigma = 12;
// Pixels on the longest side of an image, at most.
constexpr int kLongestImage = 2048;

// Image pixels per item unit for a shadow shown at `pixelScale` device pixels per item unit.
qreal imageScaleFor(qreal sigma, qreal pixelScale)
{
    const qreal step = std::max<qreal>(1, std::floor(sigma * pixelScale / kSamplesPerSigma));
    return pixelScale / step;
}

ShadowAxis axisFor(qreal shapeStart, qreal shapeLength, qreal radius, qreal sigma, qreal scale)
{
    ShadowAxis axis;
    axis.scale = scale;
    axis.reach = static_cast<int>(std::ceil(3 * sigma * scale));
    // How far into the shape the corner still shapes the blur; one pixel more for rounding.
    const int corner = static_cast<int>(std::ceil((radius + 3 * sigma) * scale)) + 1;
    const int whole = std::max(0, static_cast<int>(std::lround(shapeLength * scale)));
    axis.sliced = whole >= 2 * corner + kMiddle;
    axis.inner = axis.sliced ? corner : whole;
    const qreal reach = axis.reach / scale;
    axis.start = shapeStart - reach;
    axis.end = shapeStart + shapeLength + reach;
    return axis;
}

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

// One running-sum box blur of radius r along `count` samples `stride` apart. Before the line
// the samples are 0; after it they are 0, or its last sample repeated where the line is half
// of a symmetric one whose middle continues unchanged.
void blurLine(uchar *line, int count, int stride, int r, bool repeatEnd, std::vector<int> &padded)
{
    if (r <= 0 || count <= 0)
        return;
    padded.assign(static_cast<size_t>(count + 2 * r + 1), 0);
    for (int i = 0; i < count; ++i)
        padded[static_cast<size_t>(r + i)] = line[i * stride];
    if (repeatEnd)
        std::fill(padded.begin() + r + count, padded.end(), line[(count - 1) * stride]);
    const int window = 2 * r + 1;
    // Rounded division by the window as a multiplication: exact for sums of bytes this short.
    const uint64_t reciprocal = ((uint64_t{1} << 32) + window - 1) / window;
    uint64_t sum = 0;
    for (int i = 0; i < window; ++i)
        sum += static_cast<uint64_t>(padded[static_cast<size_t>(i)]);
    for (int i = 0; i < count; ++i) {
        line[i * stride] = static_cast<uchar>(std::min<uint64_t>(((sum + window / 2) * reciprocal) >> 32, 255));
        sum += static_cast<uint64_t>(padded[static_cast<size_t>(i + window)]);
        sum -= static_cast<uint64_t>(padded[static_cast<size_t>(i)]);
    }
}

void gaussianBlurAlpha(QImage &alpha, qreal sigma, bool repeatRight, bool repeatBottom)
{
    std::vector<int> padded;
    const int width = alpha.width();
    const int height = alpha.height();
    const auto stride = static_cast<int>(alpha.bytesPerLine());
    for (int box : boxWidthsFor(sigma)) {
        const int r = (box - 1) / 2;
        for (int y = 0; y < height; ++y)
            blurLine(alpha.scanLine(y), width, 1, r, repeatRight, padded);
        for (int x = 0; x < width; ++x)
            blurLine(alpha.bits() + x, height, stride, r, repeatBottom, padded);
    }
}

// The part of the image that is computed: a sliced axis only up to its middle.
int computedLength(const ShadowAxis &axis)
{
    return axis.sliced ? axis.imageLength() / 2 : axis.imageLength();
}

// Where the shape ends in the computed part; a sliced axis's shape runs past it.
qreal shapeEnd(const ShadowAxis &axis, qreal radiusPixels)
{
    return axis.sliced ? computedLength(axis) + radiusPixels + 2 : axis.reach + axis.inner;
}

using ImageKey = std::tuple<QRgb, qreal, qreal, qreal, int, int, int, int>;

ImageKey keyOf(const ShadowSlices &slices)
{
    const ShadowLook &look = slices.look();
    return {look.color, look.radius, look.blurRadius, slices.x().scale,
            slices.x().sliced ? -1 : slices.x().inner, slices.y().sliced ? -1 : slices.y().inner,
            slices.x().reach, slices.y().reach};
}

} // namespace

int ShadowAxis::imageLength() const
{
    return sliced ? 2 * (reach + inner) + kMiddle : inner + 2 * reach;
}

std::vector<qreal> ShadowAxis::cuts() const
{
    if (!sliced)
        return {start, end};
    const qreal corner = (reach + inner) / scale;
    return {start, start + corner, end - corner, end};
}

qreal ShadowAxis::pixelBoundary(qreal x, bool upwards) const
{
    auto round = [upwards](qreal pixels, bool fromEnd) {
        return (upwards != fromEnd) ? std::ceil(pixels - 1e-9) : std::floor(pixels + 1e-9);
    };
    if (!sliced) {
        const qreal pixel = (end - start) / imageLength();
        return start + round((x - start) / pixel, false) * pixel;
    }
    const qreal corner = (reach + inner) / scale;
    if (x < start + corner)
        return start + round((x - start) * scale, false) / scale;
    if (x > end - corner)
        return end - round((end - x) * scale, true) / scale;
    return x;
}

qreal ShadowAxis::imageCoordinate(qreal x, qreal from, qreal to) const
{
    const qreal length = imageLength();
    if (!sliced)
        return end > start ? (x - start) / (end - start) * length : 0;
    const qreal corner = (reach + inner) / scale;
    if (to <= start + corner + 1e-9)
        return (x - start) * scale;
    if (from >= end - corner - 1e-9)
        return length - (end - x) * scale;
    // The stretched middle: the two identical pixels at the seam of the halves.
    const qreal middle = length / 2;
    return x <= from ? middle - 0.5 : middle + 0.5;
}

ShadowSlices::ShadowSlices(const ShadowLook &look, const QRectF &shape, qreal pixelScale) : look_(look)
{
    const qreal radius = std::max<qreal>(0, look.radius);
    qreal scale = imageScaleFor(look.sigma(), pixelScale);
    for (int attempt = 0; attempt < 2; ++attempt) {
        x_ = axisFor(shape.x(), shape.width(), radius, look.sigma(), scale);
        y_ = axisFor(shape.y(), shape.height(), radius, look.sigma(), scale);
        // Absurd sizes (a huge corner radius or box) get a coarser image, not a huge one.
        const int longest = std::max(x_.imageLength(), y_.imageLength());
        if (longest <= kLongestImage)
            break;
        scale *= qreal(kLongestImage - 2 * kMiddle) / longest;
    }
}

std::vector<ShadowPiece> ShadowSlices::pieces(const QRectF &hidden) const
{
    // The hidden part shrinks onto image pixel boundaries, so that its seams show no step.
    auto cutsWith = [](const ShadowAxis &axis, qreal low, qreal high) {
        std::vector<qreal> cuts = axis.cuts();
        for (qreal c : {axis.pixelBoundary(low, true), axis.pixelBoundary(high, false)}) {
            if (c > axis.start && c < axis.end)
                cuts.push_back(c);
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        return cuts;
    };
    const bool hides = !hidden.isEmpty();
    const std::vector<qreal> xs = hides ? cutsWith(x_, hidden.left(), hidden.right()) : x_.cuts();
    const std::vector<qreal> ys = hides ? cutsWith(y_, hidden.top(), hidden.bottom()) : y_.cuts();

    std::vector<ShadowPiece> pieces;
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const QRectF target(QPointF(xs[i], ys[j]), QPointF(xs[i + 1], ys[j + 1]));
            if (target.isEmpty() || (hides && hidden.contains(target)))
                continue;
            const qreal u0 = x_.imageCoordinate(xs[i], xs[i], xs[i + 1]);
            const qreal u1 = x_.imageCoordinate(xs[i + 1], xs[i], xs[i + 1]);
            const qreal v0 = y_.imageCoordinate(ys[j], ys[j], ys[j + 1]);
            const qreal v1 = y_.imageCoordinate(ys[j + 1], ys[j], ys[j + 1]);
            pieces.push_back({target, QRectF(QPointF(u0, v0), QPointF(u1, v1))});
        }
    }
    return pieces;
}

QImage ShadowSlices::render() const
{
    const QSize computed(computedLength(x_), computedLength(y_));
    QImage alpha(computed, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter shape(&alpha);
        shape.setRenderHint(QPainter::Antialiasing);
        const qreal radius = std::max<qreal>(0, look_.radius) * x_.scale;
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(x_.reach, y_.reach), QPointF(shapeEnd(x_, radius), shapeEnd(y_, radius))),
                            radius, radius);
        shape.fillPath(path, Qt::black);
    }
    if (look_.sigma() > 0)
        gaussianBlurAlpha(alpha, look_.sigma() * x_.scale, x_.sliced, y_.sliced);

    const QSize full = imageSize();
    QImage shadow(full, QImage::Format_ARGB32_Premultiplied);
    const QRgb base = look_.color;
    for (int y = 0; y < full.height(); ++y) {
        const int sy = y < computed.height() ? y : full.height() - 1 - y;
        const uchar *in = alpha.constScanLine(sy);
        auto *out = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < full.width(); ++x) {
            const int sx = x < computed.width() ? x : full.width() - 1 - x;
            const int a = in[sx] * qAlpha(base) / 255;
            out[x] = qPremultiply(qRgba(qRed(base), qGreen(base), qBlue(base), a));
        }
    }
    return shadow;
}

bool ShadowSlices::sameImageAs(const ShadowSlices &other) const
{
    return keyOf(*this) == keyOf(other);
}
