#pragma once

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "account_dialogs.h"
#include "core/models/ai_usage_status.h"
#include "core/models/membership_billing_status.h"
#include "membership_backend.h"
#include "workspace/workspace_clock.h"

// The membership dialog, asked for as the account dialogs are (see showSignUpDialog), showing
// the two records as they were when it opened (absent ones stand in as their fallbacks).
// Completes once it has closed, whatever closed it; it answers nothing.
QCoro::Task<> showMembershipDialog(QObject *owner, ShowDialog show, std::optional<MembershipBillingStatus> billing,
                                   std::optional<AiUsageStatus> usage,
                                   std::shared_ptr<MembershipBackend> backend = makeCloudMembershipBackend(),
                                   std::shared_ptr<WorkspaceClock> clock = systemWorkspaceClock());
