#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;
class QQuickWindow;

// The keys and presses every dialog takes the same way, beyond what its own controls do, from
// the moment it opens until it closes:
// - Return or Enter, when nothing in the dialog has the keyboard focus, presses the dialog's one
//   button (a message dialog's "확인"); a focused button takes them itself (see
//   enter_presses_buttons.h). A dialog with a cancelling and a confirming button names none, so
//   Return confirms nothing unless that button was given the focus. Fields keep their own
//   Return, and a held key does not run on into the next dialog.
// - The second press of a double click that opened the dialog (its first press came before the
//   dialog, within a double click's time) is dropped, with its release: it would close the
//   dialog, or press its button, before anyone had read it.
class DialogInput : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The dialog (a popup): followed from its opening to its closing.
    Q_PROPERTY(QObject *dialog READ dialog WRITE setDialog NOTIFY dialogChanged)
    // The button Return presses when nothing in the dialog has the keyboard focus; none by default.
    Q_PROPERTY(QQuickItem *defaultButton READ defaultButton WRITE setDefaultButton NOTIFY defaultButtonChanged)

public:
    using QObject::QObject;
    ~DialogInput() override;

    QObject *dialog() const { return dialog_; }
    void setDialog(QObject *dialog);
    QQuickItem *defaultButton() const { return defaultButton_; }
    void setDefaultButton(QQuickItem *button);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void dialogChanged();
    void defaultButtonChanged();

private slots:
    // Its keys and the press guard start.
    void opened();
    // It may be deleted next: the window's keys and presses are its own again.
    void closed();

private:
    bool handleKey(QKeyEvent *event);
    // True for the second press of a double click that this dialog's opening interrupted, and for
    // the events that belong to it.
    bool dropPress(QEvent *event);
    void watch(QQuickWindow *window);
    void unwatch();

    QPointer<QObject> dialog_;
    // The dialog's own item, holding its content and background.
    QPointer<QQuickItem> dialogItem_;
    QPointer<QQuickItem> defaultButton_;
    QPointer<QQuickWindow> window_;
    QElapsedTimer sinceOpened_;
    // The buttons whose press was dropped: their release goes too.
    Qt::MouseButtons droppedButtons_;
};
