#pragma once

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "cloud/models/ai_usage_status.h"
#include "cloud/models/membership_billing_status.h"
#include "membership_backend.h"
#include "ui/dialog_request.h"
#include "ui/workspace_clock.h"

// The membership dialog, showing the two records as they were when it opened (absent ones stand
// in as their fallbacks). Makes its state, asks for the dialog with a request owned by `owner`
// that carries the state (`show` hands the request to the view), and completes once it has
// closed, whatever closed it, or `owner` went away; it answers nothing.
QCoro::Task<> showMembershipDialog(QObject *owner, ShowDialog show, std::optional<MembershipBillingStatus> billing,
                                   std::optional<AiUsageStatus> usage,
                                   std::shared_ptr<MembershipBackend> backend = makeCloudMembershipBackend(),
                                   std::shared_ptr<WorkspaceClock> clock = systemWorkspaceClock());
