#pragma once

#include <QList>
#include <QPointF>
#include <QQuickItem>

#include <algorithm>

// Items in the order a reader sees them: top to bottom, then left to right, by their place in the
// window. A list view's delegates are not in row order among its children once rows have been
// inserted or moved, since the view keeps the delegates of the rows it kept.
inline void sortInDrawnOrder(QList<QQuickItem *> &items)
{
    std::stable_sort(items.begin(), items.end(), [](QQuickItem *a, QQuickItem *b) {
        const QPointF pa = a->mapToScene(QPointF(0, 0));
        const QPointF pb = b->mapToScene(QPointF(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
}
