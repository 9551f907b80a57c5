#include "membership_dialog.h"

#include <QVariant>

#include "membership_dialog_state.h"
#include "ui/modal_dialog.h"

namespace {

// The state outlives the view by one turn of the event loop: the view is deleted later and
// must not see its state vanish first.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

} // namespace

QCoro::Task<> showMembershipDialog(QQuickItem *context, std::optional<MembershipBillingStatus> billing,
                                   std::optional<AiUsageStatus> usage, std::shared_ptr<MembershipBackend> backend,
                                   std::shared_ptr<WorkspaceClock> clock)
{
    std::unique_ptr<MembershipDialogState, DeleteLater> state(
        new MembershipDialogState(std::move(usage), std::move(billing), std::move(backend), std::move(clock)));
    auto showing = runModalDialog(context, QStringLiteral("account/MembershipDialog.qml"),
                                  {{QStringLiteral("dialogState"), QVariant::fromValue(state.get())}});
    co_await std::move(showing);
    // Whatever was still running ends silently.
    state->markClosed();
}
