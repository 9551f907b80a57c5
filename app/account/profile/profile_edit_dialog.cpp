#include "profile_edit_dialog.h"

#include <QVariant>

#include "base/delete_later.h"
#include "profile_edit_dialog_state.h"
#include "ui/modal_dialog.h"

QCoro::Task<std::optional<UserProfile>> showProfileEditDialog(QQuickItem *context, UserProfile profile,
                                                              std::shared_ptr<AccountBackend> backend)
{
    std::unique_ptr<ProfileEditDialogState, DeleteLater> state(
        new ProfileEditDialogState(std::move(backend), std::move(profile)));
    auto showing = runModalDialog(context, QStringLiteral("account/profile/ProfileEditDialog.qml"),
                                  {{QStringLiteral("dialogState"), QVariant::fromValue(state.get())}});
    co_await std::move(showing);
    co_return state->answer();
}
