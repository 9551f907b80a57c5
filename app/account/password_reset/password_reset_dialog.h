#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "account/account_backend.h"
#include "ui/dialog_request.h"

class QObject;

// The password reset dialog, asked for as the sign-up dialog is (see showSignUpDialog); closes
// on a click outside. Answers the trimmed e-mail after a reset.
QCoro::Task<std::optional<QString>> showPasswordResetDialog(
    QObject *owner, ShowDialog show, QString initialEmail,
    std::shared_ptr<AccountBackend> backend = makeBackendServiceAccount());
