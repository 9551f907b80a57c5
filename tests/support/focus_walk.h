#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>
#include <QtMath>

// Walking a window with the keyboard as a person does, and checking what each stop shows.

// The items Tab gives the focus to, one press at a time, from wherever the focus is now, until
// it comes back to the first of them (or `limit` presses went by, and the list is that long).
inline QList<QQuickItem *> tabWalk(QQuickWindow *window, int limit = 120)
{
    QList<QQuickItem *> stops;
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem *focused = window->activeFocusItem();
        if (!stops.isEmpty() && focused == stops.first())
            break;
        stops << focused;
    }
    return stops;
}

// The object names of the items, in order ("" for an unnamed one).
inline QStringList objectNames(const QList<QQuickItem *> &items)
{
    QStringList names;
    for (QQuickItem *item : items)
        names << (item ? item->objectName() : QStringLiteral("<nothing>"));
    return names;
}

// The focus mark the control shows now, or nullptr: its ring, drawn over it, if visible.
inline QQuickItem *shownFocusRing(QQuickItem *control)
{
    const auto children = control ? control->childItems() : QList<QQuickItem *>{};
    for (QQuickItem *child : children) {
        if (child->objectName() == QLatin1String("focusRing") && child->isVisible() && child->width() > 0)
            return child;
    }
    return nullptr;
}

inline bool near(QColor drawn, QColor expected)
{
    return qAbs(drawn.red() - expected.red()) <= 40 && qAbs(drawn.green() - expected.green()) <= 40
        && qAbs(drawn.blue() - expected.blue()) <= 40;
}

// What is wrong with the mark of the focused item as the window draws it, or "" when nothing
// is: a text field shows its caret and focused border; anything else shows its focus ring,
// an ink ring with a white one inside it, over whatever the control draws.
inline QString focusMarkProblem(QQuickWindow *window, QQuickItem *focused)
{
    if (!focused)
        return QStringLiteral("nothing has the focus");
    const QString name = focused->objectName().isEmpty() ? QString::fromLatin1(focused->metaObject()->className())
                                                         : focused->objectName();
    if (focused->inherits("QQuickTextInput"))
        return QString();
    QQuickItem *ring = shownFocusRing(focused);
    if (!ring)
        return name + QStringLiteral(": no focus ring shows");
    const QImage frame = window->grabWindow();
    const QRectF rect = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
    const int y = qRound(rect.center().y());
    const QColor outer = frame.pixelColor(qFloor(rect.left()) + 1, y);
    const QColor inner = frame.pixelColor(qFloor(rect.left()) + 3, y);
    if (!near(outer, QColor("#171A20")) || !near(inner, QColor("#FFFFFF")))
        return QStringLiteral("%1: the ring draws %2 and %3 at %4,%5").arg(name, outer.name(), inner.name())
            .arg(rect.left()).arg(y);
    return QString();
}
