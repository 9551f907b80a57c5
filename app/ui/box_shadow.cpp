#include "box_shadow.h"

#include <QLineF>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "shadow_slices.h"

namespace {

// What a shadow's pieces are made from: the same inputs give the same pieces.
struct ShadowInputs {
    ShadowLook look;
    QRectF shape;
    qreal scale = 1;
    QRectF hidden;
    bool operator==(const ShadowInputs &) const = default;
};

// The shadow's pieces share one texture, which lives as long as they do.
class ShadowNode : public QSGNode {
public:
    std::optional<ShadowInputs> drawnFrom;
    std::optional<ShadowSlices> slices;
    std::unique_ptr<QSGTexture> texture;

    void removePieces()
    {
        while (QSGNode *piece = firstChild()) {
            removeChildNode(piece);
            delete piece;
        }
    }

    ~ShadowNode() override { removePieces(); }
};

constexpr qreal kScaleStep = 16;

} // namespace

BoxShadow::BoxShadow(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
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

void BoxShadow::setOffsetX(qreal offset)
{
    if (qFuzzyCompare(offset, offsetX_))
        return;
    offsetX_ = offset;
    changeShape();
}

void BoxShadow::setOffsetY(qreal offset)
{
    if (qFuzzyCompare(offset, offsetY_))
        return;
    offsetY_ = offset;
    changeShape();
}

void BoxShadow::setBlurRadius(qreal blurRadius)
{
    blurRadius = std::max<qreal>(0, blurRadius);
    if (qFuzzyCompare(blurRadius, blurRadius_))
        return;
    blurRadius_ = blurRadius;
    changeShape();
}

void BoxShadow::setSpreadRadius(qreal spreadRadius)
{
    if (qFuzzyCompare(spreadRadius, spreadRadius_))
        return;
    spreadRadius_ = spreadRadius;
    changeShape();
}

void BoxShadow::setBoxOpaque(bool opaque)
{
    if (opaque == boxOpaque_)
        return;
    boxOpaque_ = opaque;
    changeShape();
}

void BoxShadow::changeShape()
{
    emit shapeChanged();
    update();
}

void BoxShadow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void BoxShadow::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged || change == ItemSceneChange)
        watchAncestors();
    else if (change == ItemDevicePixelRatioHasChanged)
        update();
}

void BoxShadow::watchAncestors()
{
    for (const QMetaObject::Connection &watch : ancestorWatches_)
        disconnect(watch);
    ancestorWatches_.clear();
    for (QQuickItem *ancestor = parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        ancestorWatches_.push_back(connect(ancestor, &QQuickItem::scaleChanged, this, &QQuickItem::update));
        ancestorWatches_.push_back(connect(ancestor, &QQuickItem::parentChanged, this, &BoxShadow::watchAncestors));
    }
    update();
}

qreal BoxShadow::pixelScale() const
{
    const qreal sceneScale = QLineF(mapToScene(QPointF(0, 0)), mapToScene(QPointF(1, 0))).length();
    const qreal devicePixels = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return std::max<qreal>(1, std::round(sceneScale * devicePixels * kScaleStep)) / kScaleStep;
}

QSGNode *BoxShadow::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<ShadowNode *>(oldNode);
    const QRectF shape = QRectF(offsetX_, offsetY_, width(), height())
                             .adjusted(-spreadRadius_, -spreadRadius_, spreadRadius_, spreadRadius_);
    const bool finite = qIsFinite(shape.x()) && qIsFinite(shape.y()) && qIsFinite(shape.width())
                        && qIsFinite(shape.height()) && qIsFinite(radius_) && qIsFinite(blurRadius_);
    if (!finite || shape.isEmpty() || color_.alpha() == 0 || !window()) {
        delete node;
        return nullptr;
    }
    const qreal inset = std::max<qreal>(0, radius_);
    const ShadowInputs inputs{
        {color_.rgba(), std::max<qreal>(0, radius_ + spreadRadius_), blurRadius_},
        shape,
        pixelScale(),
        boxOpaque_ ? QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset) : QRectF()};
    // An ancestor's scale or a resize asks again on every frame; unchanged inputs keep the pieces.
    if (node && node->drawnFrom == inputs)
        return node;
    const ShadowSlices slices(inputs.look, inputs.shape, inputs.scale);
    if (!node)
        node = new ShadowNode;
    if (!node->slices || !node->slices->sameImageAs(slices))
        node->texture.reset(window()->createTextureFromImage(slices.render()));
    node->slices = slices;
    node->drawnFrom = inputs;

    node->removePieces();
    for (const ShadowPiece &piece : slices.pieces(inputs.hidden)) {
        QSGImageNode *image = window()->createImageNode();
        image->setTexture(node->texture.get());
        image->setFiltering(QSGTexture::Linear);
        image->setRect(piece.target);
        image->setSourceRect(piece.source);
        node->appendChildNode(image);
    }
    return node;
}
