#include "membership_dialog.h"

#include <QVariant>

#include "base/delete_later.h"
#include "membership_dialog_state.h"
#include "ui/modal_dialog.h"

QCoro::Task<> showMembershipDialog(QQuickItem *context, std::optional<MembershipBillingStatus> billing,
                                   std::optional<AiUsageStatus> usage, std::shared_ptr<MembershipBackend> backend,
                                   std::shared_ptr<WorkspaceClock> clock)
{
    std::unique_ptr<MembershipDialogState, DeleteLater> state(
        new MembershipDialogState(std::move(usage), std::move(billing), std::move(backend), std::move(clock)));
    auto showing = runModalDialog(context, QStringLiteral("account/membership/MembershipDialog.qml"),
                                  {{QStringLiteral("dialogState"), QVariant::fromValue(state.get())}});
    co_await std::move(showing);
    // Whatever was still running ends silently.
    state->markClosed();
}
