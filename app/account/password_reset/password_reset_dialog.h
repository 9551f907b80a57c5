#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "account/account_backend.h"

class QQuickItem;

// The password reset dialog, shown modally over the window of `context` (any item of the page
// that opens it) and drawn in window coordinates; closes on a click outside. Completes when it
// has closed, answering the trimmed e-mail after a reset; with no context it completes at once
// with nothing.
QCoro::Task<std::optional<QString>> showPasswordResetDialog(
    QQuickItem *context, QString initialEmail, std::shared_ptr<AccountBackend> backend = makeBackendServiceAccount());
