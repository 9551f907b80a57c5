#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "account/account_backend.h"
#include "ui/dialog_request.h"

class QObject;

// The sign-up dialog; closes on a click outside. Makes its state, asks for the dialog with a
// request owned by `owner` that carries the state (`show` hands the request to the view, e.g. by
// emitting a signal of `owner`), and completes once the view has answered, the dialog closed, or
// `owner` went away, answering the e-mail handed back by "로그인 화면으로".
QCoro::Task<std::optional<QString>> showSignUpDialog(QObject *owner, ShowDialog show, QString initialEmail,
                                                     std::shared_ptr<AccountBackend> backend = makeBackendServiceAccount());
