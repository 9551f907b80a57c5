#pragma once

#include <QImage>
#include <QRectF>
#include <QRgb>

#include <vector>

// The soft shadow of a rounded box, drawn from one small image of its blurred corners and
// edges, whatever the size of the box: a long edge is the same one-pixel profile repeated, so
// the image holds the corners and two pixels of edge, and the pieces in between stretch them.
// Only a box shorter than its two corners along an axis has its whole length in the image.
// A wide blur has no detail finer than a fraction of its sigma, so the image samples it that
// finely and is drawn magnified, smoothly.
struct ShadowLook {
    QRgb color = 0;
    // Corner radius of the shadow's own shape.
    qreal radius = 0;
    // The blur as the design tools give it; the Gaussian's sigma is blurRadius * 0.57735 + 0.5.
    qreal blurRadius = 0;

    qreal sigma() const { return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0; }
    bool operator==(const ShadowLook &) const = default;
};

// One piece of a shadow: where it is drawn and which part of the image it shows.
struct ShadowPiece {
    QRectF target;
    QRectF source;
};

// How one axis of the shadow maps onto its image.
struct ShadowAxis {
    // The shadow's extent in item coordinates: the shape and the blur's reach either side.
    qreal start = 0;
    qreal end = 0;
    // Image pixels per item unit.
    qreal scale = 1;
    // Image pixels of the blur's reach outside the shape, and of the shape in the image: its
    // whole length, or for a sliced axis the corner's reach into it (the image then holds that
    // half and its mirror image).
    int reach = 0;
    int inner = 0;
    bool sliced = false;

    int imageLength() const;
    // Item-coordinate boundaries between the slices, including start and end.
    std::vector<qreal> cuts() const;
    // The nearest boundary between image pixels at or above (upwards) or below x, where x
    // lies in a part of the axis drawn pixel for pixel; x itself elsewhere.
    qreal pixelBoundary(qreal x, bool upwards) const;
    // Image coordinate of an item coordinate, for the slice holding [from, to].
    qreal imageCoordinate(qreal x, qreal from, qreal to) const;
};

class ShadowSlices {
public:
    // shape: the shadow's rounded box in item coordinates (the caster's box moved by the
    // offset and grown by the spread); pixelScale: device pixels per item unit.
    ShadowSlices(const ShadowLook &look, const QRectF &shape, qreal pixelScale);

    const ShadowLook &look() const { return look_; }
    const ShadowAxis &x() const { return x_; }
    const ShadowAxis &y() const { return y_; }
    QSize imageSize() const { return {x_.imageLength(), y_.imageLength()}; }
    // Everything the shadow covers, in item coordinates.
    QRectF extent() const { return {x_.start, y_.start, x_.end - x_.start, y_.end - y_.start}; }

    // The pieces to draw, leaving out those wholly inside `hidden` (the part of the box an
    // opaque caster covers; empty when it covers nothing).
    std::vector<ShadowPiece> pieces(const QRectF &hidden = {}) const;

    // The image the pieces show: premultiplied ARGB.
    QImage render() const;

    // Both render the same image (same look, scale and, where not sliced, length).
    bool sameImageAs(const ShadowSlices &other) const;

private:
    ShadowLook look_;
    ShadowAxis x_;
    ShadowAxis y_;
};
