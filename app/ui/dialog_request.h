#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

#include "base/delete_later.h"

class DialogRequest;
// How a request reaches its view, e.g. by emitting a signal of the object that asks.
using ShowDialog = std::function<void(DialogRequest *)>;

// A dialog a state object asks its view to show, and the answer it awaits: the one way every
// dialog of the application opens. The view opens the dialog the request's signal names and
// calls answer() when it closes; a request destroyed without an answer (its view went away)
// completes with no value, as a dismissed dialog does.
class DialogRequest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the state objects that ask for dialogs.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    // The state object of a dialog that has one (the sign-up form, the membership dialog, …),
    // which the dialog's view binds to; null for the others.
    Q_PROPERTY(QObject *dialogState READ dialogState CONSTANT)

public:
    // A dialog's state, deleted on a later turn of the event loop: the view, deleted once it has
    // closed, must not see its state vanish first.
    template <typename State>
    using StateHandle = std::unique_ptr<State, DeleteLater>;

    DialogRequest(QString title, QString message, QObject *parent = nullptr);
    ~DialogRequest() override;

    QString title() const { return title_; }
    QString message() const { return message_; }
    QObject *dialogState() const { return dialogState_; }
    // Its dialog has closed (or it went unanswered with its owner).
    bool answered() const { return state_->value.has_value(); }

    // The first answer counts; later ones are ignored.
    Q_INVOKABLE void answer(const QVariant &value = QVariant());
    // The asker no longer waits for an answer it could use: its view closes the dialog, which
    // answers as dismissed.
    void withdraw() { emit withdrawn(); }

    // Completes, on a later turn of the event loop, with the answer (an invalid value for
    // none). Await it once.
    QCoro::Task<QVariant> result();

    // Hands a new request (a child of `owner`) to `show`, which passes it to the view, and
    // completes with its answer; the request is deleted afterwards. `owner` is not touched
    // after the wait: when it goes away meanwhile, its request goes with it, answered with none.
    // `dialogState`, when given, travels with the request to the view; the caller keeps it (a
    // StateHandle) until the answer has come.
    static QCoro::Task<QVariant> ask(QObject *owner, QString title, QString message,
                                     ShowDialog show, QObject *dialogState = nullptr);
    // An explicit yes: the boolean true, not a dismissal or any other value.
    static bool isYes(const QVariant &answer) { return answer.typeId() == QMetaType::Bool && answer.toBool(); }

signals:
    void withdrawn();

private:
    struct State {
        std::optional<QVariant> value;
        std::coroutine_handle<> waiter;
    };
    struct Awaiter;
    void settle(QVariant value);

    QString title_;
    QString message_;
    QPointer<QObject> dialogState_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Emits `signal` of `owner` with a new request carrying the title and message, and completes
// with the view's answer (an invalid value for none). The request belongs to `owner`, so a
// page that goes away answers its open requests with none.
template <typename Owner>
QCoro::Task<QVariant> askDialog(Owner *owner, void (Owner::*signal)(DialogRequest *), QString title = {},
                                QString message = {}, QObject *dialogState = nullptr)
{
    return DialogRequest::ask(
        owner, std::move(title), std::move(message),
        [owner, signal](DialogRequest *request) { emit(owner->*signal)(request); }, dialogState);
}
