#pragma once

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "cloud/models/ai_usage_status.h"
#include "cloud/models/membership_billing_status.h"
#include "membership_backend.h"
#include "ui/workspace_clock.h"

class QQuickItem;

// The membership dialog over the window of `context`, showing the two records as they were
// when it opened (absent ones stand in as their fallbacks). Completes once it has closed,
// whatever closed it; it answers nothing. With no context it completes at once.
QCoro::Task<> showMembershipDialog(QQuickItem *context, std::optional<MembershipBillingStatus> billing,
                                   std::optional<AiUsageStatus> usage,
                                   std::shared_ptr<MembershipBackend> backend = makeCloudMembershipBackend(),
                                   std::shared_ptr<WorkspaceClock> clock = systemWorkspaceClock());
