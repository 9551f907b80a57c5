#include "password_reset_dialog.h"

#include "password_reset_dialog_state.h"

QCoro::Task<std::optional<QString>> showPasswordResetDialog(QObject *owner, ShowDialog show, QString initialEmail,
                                                            std::shared_ptr<AccountBackend> backend)
{
    DialogRequest::StateHandle<PasswordResetDialogState> state(
        new PasswordResetDialogState(std::move(backend), initialEmail));
    auto asking = DialogRequest::ask(owner, {}, {}, std::move(show), state.get());
    co_await std::move(asking);
    co_return state->answer();
}
