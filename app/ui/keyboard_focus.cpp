#include "keyboard_focus.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <memory>

namespace {

// Room left between the item and the view's edge, so that the whole mark shows.
constexpr qreal margin = 8;

// How far the view moves so that [start, end] lies inside [0, length], the start first when
// the item is longer than the view.
qreal shiftToShow(qreal start, qreal end, qreal length)
{
    if (start < margin)
        return start - margin;
    if (end > length - margin)
        return std::min(end - length + margin, start - margin);
    return 0;
}

// Moves the flickable's content by `shift` along one axis, within its bounds.
void scrollBy(QQuickItem *flickable, const char *position, const char *origin, const char *extent,
              qreal viewLength, qreal shift)
{
    if (shift == 0)
        return;
    const qreal lowest = flickable->property(origin).toReal();
    const qreal highest = std::max(lowest, lowest + flickable->property(extent).toReal() - viewLength);
    const qreal now = flickable->property(position).toReal();
    flickable->setProperty(position, std::clamp(now + shift, lowest, highest));
}

// Scrolls every Flickable around the item so that the item shows.
void scrollIntoView(QQuickItem *item)
{
    for (QQuickItem *view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable"))
            continue;
        const QRectF shown = item->mapRectToItem(view, item->boundingRect());
        scrollBy(view, "contentY", "originY", "contentHeight", view->height(),
                 shiftToShow(shown.top(), shown.bottom(), view->height()));
        scrollBy(view, "contentX", "originX", "contentWidth", view->width(),
                 shiftToShow(shown.left(), shown.right(), view->width()));
    }
}

class KeyboardFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        auto *item = qobject_cast<QQuickItem *>(watched);
        if (!item)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            scrollIntoView(item);
            // Layouts place what changed a moment ago (a row just added) when the window next
            // polishes its items: once they stand where they will be drawn, scroll again.
            if (QQuickWindow *window = item->window()) {
                QPointer<QQuickItem> focused(item);
                auto once = std::make_shared<QMetaObject::Connection>();
                *once = connect(window, &QQuickWindow::afterAnimating, this, [focused, once] {
                    disconnect(*once);
                    if (focused && focused->hasActiveFocus())
                        scrollIntoView(focused);
                });
                window->update();
            }
        }
        // Qt Quick leaves the focus on an item that is hidden; clearing it there gives it to
        // the focus scope around (the dialog, the window).
        disconnect(watchingVisibility);
        watchingVisibility = connect(item, &QQuickItem::visibleChanged, this, [item] {
            if (!item->isVisible() && item->hasActiveFocus())
                item->setFocus(false);
        });
        return false;
    }

private:
    QMetaObject::Connection watchingVisibility;
};

} // namespace

namespace keyboard_focus {

void install(QCoreApplication *application)
{
    static QPointer<QObject> filter;
    if (filter && filter->parent() == application)
        return;
    filter = new KeyboardFocus(application);
    application->installEventFilter(filter);
}

} // namespace keyboard_focus
