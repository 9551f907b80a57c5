#pragma once

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "account/account_backend.h"
#include "cloud/models/user_profile.h"

class QQuickItem;

// The profile editor, shown modally over the window of `context` (any item of the page that
// opens it) and drawn in window coordinates; only "취소" and a save close it. Completes when it
// has closed, answering the saved profile; with no context it completes at once with nothing.
QCoro::Task<std::optional<UserProfile>> showProfileEditDialog(
    QQuickItem *context, UserProfile profile, std::shared_ptr<AccountBackend> backend = makeBackendServiceAccount());
