#pragma once

#include <QQuickItem>
#include <QString>
#include <QStringList>

#include "drawn_order.h"

// The delegates a ListView has built, read through a role each of them carries as a property.

// The `role` values of the rows drawn wholly inside the list's viewport, top to bottom.
inline QStringList rowsInView(QQuickItem *view, const char *role)
{
    const double top = view->property("contentY").toDouble();
    const double bottom = top + view->height();
    QList<QQuickItem *> rows;
    for (QQuickItem *row : view->property("contentItem").value<QQuickItem *>()->childItems()) {
        if (row->isVisible() && row->property(role).isValid() && row->y() >= top - 0.5 &&
            row->y() + row->height() <= bottom + 0.5)
            rows << row;
    }
    sortInDrawnOrder(rows);
    QStringList values;
    for (QQuickItem *row : std::as_const(rows))
        values << row->property(role).toString();
    return values;
}

// The built row whose `role` is `value`, or null.
inline QQuickItem *builtRow(QQuickItem *view, const char *role, const QString &value)
{
    for (QQuickItem *row : view->property("contentItem").value<QQuickItem *>()->childItems()) {
        if (row->isVisible() && row->property(role).toString() == value)
            return row;
    }
    return nullptr;
}
