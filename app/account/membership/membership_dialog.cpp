#include "membership_dialog.h"

#include "membership_dialog_state.h"
#include "ui/dialog_request.h"

QCoro::Task<> showMembershipDialog(QObject *owner, ShowDialog show, std::optional<MembershipBillingStatus> billing,
                                   std::optional<AiUsageStatus> usage, std::shared_ptr<MembershipBackend> backend,
                                   std::shared_ptr<WorkspaceClock> clock)
{
    DialogRequest::StateHandle<MembershipDialogState> state(
        new MembershipDialogState(std::move(usage), std::move(billing), std::move(backend), std::move(clock)));
    auto asking = DialogRequest::ask(owner, {}, {}, std::move(show), state.get());
    co_await std::move(asking);
    // Whatever was still running ends silently.
    state->markClosed();
}
