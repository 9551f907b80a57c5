#include "enter_presses_buttons.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *window = qobject_cast<QQuickWindow *>(watched);
        QQuickItem *focused = window ? window->activeFocusItem() : nullptr;
        if (!focused || !focused->inherits("QQuickAbstractButton") || !focused->isEnabled())
            return false;
        // A held key repeats its press and release: one press acts once.
        if (key->isAutoRepeat())
            return true;
        // The same press and release as Space, so that the button shows it pressed and acts
        // on the release.
        QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        space.setAccepted(false);
        QCoreApplication::sendEvent(window, &space);
        return space.isAccepted();
    }
};

} // namespace

namespace enter_presses_buttons {

void install(QCoreApplication *application)
{
    static QPointer<QObject> filter;
    if (filter && filter->parent() == application)
        return;
    filter = new EnterPressesButtons(application);
    application->installEventFilter(filter);
}

} // namespace enter_presses_buttons
