#pragma once

#include <QList>
#include <QObject>
#include <QQuickItem>
#include <QString>

// The object of type T named `name` under `root`, through both QObject children and visual
// children (a Popup's items hang only on the latter); a visible item before a hidden one.
template <typename T = QQuickItem>
T *findNamed(QObject *root, const QString &name)
{
    QList<QObject *> pending{root};
    T *hidden = nullptr;
    while (!pending.isEmpty()) {
        QObject *object = pending.takeFirst();
        if (auto *match = qobject_cast<T *>(object); match && object->objectName() == name) {
            auto *item = qobject_cast<QQuickItem *>(object);
            if (!item || item->isVisible())
                return match;
            hidden = hidden ? hidden : match;
        }
        pending << object->children();
        if (auto *item = qobject_cast<QQuickItem *>(object)) {
            for (QQuickItem *child : item->childItems())
                if (!pending.contains(child))
                    pending << child;
        }
    }
    return hidden;
}
