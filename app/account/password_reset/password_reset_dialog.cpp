#include "password_reset_dialog.h"

#include <QVariant>

#include "base/delete_later.h"
#include "password_reset_dialog_state.h"
#include "ui/modal_dialog.h"

QCoro::Task<std::optional<QString>> showPasswordResetDialog(QQuickItem *context, QString initialEmail,
                                                            std::shared_ptr<AccountBackend> backend)
{
    std::unique_ptr<PasswordResetDialogState, DeleteLater> state(
        new PasswordResetDialogState(std::move(backend), initialEmail));
    auto showing = runModalDialog(context, QStringLiteral("account/password_reset/PasswordResetDialog.qml"),
                                  {{QStringLiteral("dialogState"), QVariant::fromValue(state.get())}});
    co_await std::move(showing);
    co_return state->answer();
}
