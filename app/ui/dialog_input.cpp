#include "dialog_input.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QStyleHints>

DialogInput::~DialogInput()
{
    unwatch();
}

void DialogInput::setDialog(QObject *dialog)
{
    if (dialog_ == dialog)
        return;
    if (dialog_)
        disconnect(dialog_, nullptr, this, nullptr);
    dialog_ = dialog;
    // A popup's type is not public: its signals are found by name.
    if (dialog_) {
        connect(dialog_, SIGNAL(opened()), this, SLOT(opened()));
        connect(dialog_, SIGNAL(closed()), this, SLOT(closed()));
    }
    emit dialogChanged();
}

void DialogInput::setDefaultButton(QQuickItem *button)
{
    if (defaultButton_ == button)
        return;
    defaultButton_ = button;
    emit defaultButtonChanged();
}

void DialogInput::opened()
{
    // The popup's own item is its content's parent.
    const auto *content = dialog_ ? dialog_->property("contentItem").value<QQuickItem *>() : nullptr;
    dialogItem_ = content ? content->parentItem() : nullptr;
    sinceOpened_.start();
    droppedButtons_ = Qt::NoButton;
    watch(dialogItem_ ? dialogItem_->window() : nullptr);
}

void DialogInput::closed()
{
    unwatch();
}

bool DialogInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return handleKey(static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return dropPress(event);
    default:
        return false;
    }
}

bool DialogInput::handleKey(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    // A focused button takes Return itself (enter_presses_buttons); here the dialog has the
    // focus and nothing in it does.
    if (window_->activeFocusItem() != dialogItem_)
        return false;
    QQuickItem *button = defaultButton_.data();
    if (!button || !button->isEnabled() || !button->isVisible())
        return false;
    // A held key repeats: its first press already answered this dialog.
    if (!event->isAutoRepeat())
        QMetaObject::invokeMethod(button, "clicked");
    return true;
}

bool DialogInput::dropPress(QEvent *event)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const Qt::MouseButton button = mouse->button();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The second press of a double click whose first press came before this dialog.
        if (!(mouse->flags() & Qt::MouseEventCreatedDoubleClick)
            || sinceOpened_.elapsed() >= QGuiApplication::styleHints()->mouseDoubleClickInterval())
            return false;
        droppedButtons_ |= button;
        return true;
    case QEvent::MouseButtonDblClick:
        return droppedButtons_ & button;
    default:
        if (!(droppedButtons_ & button))
            return false;
        droppedButtons_ &= ~button;
        return true;
    }
}

void DialogInput::watch(QQuickWindow *window)
{
    unwatch();
    window_ = window;
    if (window_)
        window_->installEventFilter(this);
}

void DialogInput::unwatch()
{
    if (window_)
        window_->removeEventFilter(this);
    window_ = nullptr;
}
