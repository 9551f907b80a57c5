#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "account_backend.h"

class DialogRequest;
class QObject;

// The account dialogs that keep a state of their own. Each makes its state, asks for its
// dialog with a request owned by `owner` that carries the state (`show` hands the request to
// the view, e.g. by emitting a signal of `owner`), and completes once the view has answered,
// the dialog closed, or `owner` went away.
using ShowDialog = std::function<void(DialogRequest *)>;

// Sign-up; closes on a click outside. Answers the e-mail handed back by "로그인 화면으로".
QCoro::Task<std::optional<QString>> showSignUpDialog(QObject *owner, ShowDialog show, QString initialEmail,
                                                     std::shared_ptr<AccountBackend> backend = makeBackendServiceAccount());

// Password reset; closes on a click outside. Answers the trimmed e-mail after a reset.
QCoro::Task<std::optional<QString>> showPasswordResetDialog(
    QObject *owner, ShowDialog show, QString initialEmail,
    std::shared_ptr<AccountBackend> backend = makeBackendServiceAccount());
