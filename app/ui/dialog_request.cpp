#include "dialog_request.h"

#include <QCoreApplication>
#include <QJSValue>
#include <QPointer>

struct DialogRequest::Awaiter {
    std::shared_ptr<State> state;

    bool await_ready() const noexcept { return false; }
    // Always resumed from the event loop, never from inside the view's click handler or this
    // object's destructor, so the waiting code runs on a clean stack.
    void await_suspend(std::coroutine_handle<> waiter)
    {
        state->waiter = waiter;
        if (state->value)
            resumeLater(state);
    }
    QVariant await_resume() const { return state->value.value_or(QVariant()); }

    static void resumeLater(const std::shared_ptr<State> &state)
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [state] {
                if (auto waiter = std::exchange(state->waiter, {}))
                    waiter.resume();
            },
            Qt::QueuedConnection);
    }
};

DialogRequest::DialogRequest(QString title, QString message, QObject *parent)
    : QObject(parent), title_(std::move(title)), message_(std::move(message))
{
}

DialogRequest::~DialogRequest()
{
    settle(QVariant());
}

void DialogRequest::answer(const QVariant &value)
{
    // A view's script value (an object kept in a `var` property) arrives wrapped; the waiting
    // code reads plain values.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        settle(value.value<QJSValue>().toVariant());
    else
        settle(value);
}

void DialogRequest::settle(QVariant value)
{
    if (state_->value)
        return;
    state_->value = std::move(value);
    if (state_->waiter)
        Awaiter::resumeLater(state_);
}

QCoro::Task<QVariant> DialogRequest::result()
{
    // A named awaiter: g++ 12 destroys temporaries of a co_await expression twice.
    Awaiter awaiter{state_};
    co_return co_await awaiter;
}

QCoro::Task<QVariant> DialogRequest::ask(QObject *owner, QString title, QString message,
                                         ShowDialog show, QObject *dialogState)
{
    auto *request = new DialogRequest(std::move(title), std::move(message), owner);
    request->dialogState_ = dialogState;
    QPointer<DialogRequest> guard(request);
    show(request);
    auto answering = request->result();
    const QVariant answer = co_await std::move(answering);
    if (guard)
        guard->deleteLater();
    co_return answer;
}
