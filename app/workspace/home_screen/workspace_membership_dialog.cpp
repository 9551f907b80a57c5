#include "workspace_membership_dialog.h"

#include <QPointer>

#include "account/membership/membership_dialog.h"

namespace {

QCoro::Task<> showFor(QPointer<QQuickItem> context, QPointer<DialogRequest> request,
                      std::optional<MembershipBillingStatus> billing, std::optional<AiUsageStatus> usage,
                      std::shared_ptr<WorkspaceClock> clock)
{
    auto showing = showMembershipDialog(context.data(), std::move(billing), std::move(usage),
                                        makeCloudMembershipBackend(), std::move(clock));
    co_await std::move(showing);
    if (request)
        request->answer();
}

} // namespace

void WorkspaceMembershipDialog::show(QQuickItem *context, DialogRequest *request, HomeScreenState *homeScreen)
{
    if (!request)
        return;
    if (!homeScreen) {
        request->answer();
        return;
    }
    showFor(context, request, homeScreen->billingStatus(), homeScreen->aiUsage(), homeScreen->clock());
}
