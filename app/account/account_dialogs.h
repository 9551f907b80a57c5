#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "account_backend.h"
#include "cloud/models/user_profile.h"

class QQuickItem;

// The account dialogs, each shown modally over the window of `context` (any item of the page
// that opens it) and drawn in window coordinates. Each completes when its dialog has closed;
// with no context it completes at once with nothing.

// Sign-up; closes on a click outside. Answers the e-mail handed back by "로그인 화면으로".
QCoro::Task<std::optional<QString>> showSignUpDialog(QQuickItem *context, QString initialEmail,
                                                     std::shared_ptr<AccountBackend> backend = makeBackendServiceAccount());

// Password reset; closes on a click outside. Answers the trimmed e-mail after a reset.
QCoro::Task<std::optional<QString>> showPasswordResetDialog(
    QQuickItem *context, QString initialEmail, std::shared_ptr<AccountBackend> backend = makeBackendServiceAccount());

// Profile editor; only "취소" and a save close it. Answers the saved profile.
QCoro::Task<std::optional<UserProfile>> showProfileEditDialog(
    QQuickItem *context, UserProfile profile, std::shared_ptr<AccountBackend> backend = makeBackendServiceAccount());

// The terms of service and privacy policy side by side, inset 76 across and 58 down from the
// window's edges; completes once closed.
QCoro::Task<> showTermsDialog(QQuickItem *context);
