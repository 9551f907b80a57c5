#include "sign_up_dialog.h"

#include <QVariant>

#include "base/delete_later.h"
#include "sign_up_dialog_state.h"
#include "ui/modal_dialog.h"

QCoro::Task<std::optional<QString>> showSignUpDialog(QQuickItem *context, QString initialEmail,
                                                     std::shared_ptr<AccountBackend> backend)
{
    std::unique_ptr<SignUpDialogState, DeleteLater> state(new SignUpDialogState(std::move(backend), initialEmail));
    auto showing = runModalDialog(context, QStringLiteral("account/sign_up/SignUpDialog.qml"),
                                  {{QStringLiteral("dialogState"), QVariant::fromValue(state.get())}});
    co_await std::move(showing);
    co_return state->answer();
}
