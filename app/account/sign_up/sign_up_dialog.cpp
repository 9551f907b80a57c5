#include "sign_up_dialog.h"

#include "sign_up_dialog_state.h"

QCoro::Task<std::optional<QString>> showSignUpDialog(QObject *owner, ShowDialog show, QString initialEmail,
                                                     std::shared_ptr<AccountBackend> backend)
{
    DialogRequest::StateHandle<SignUpDialogState> state(new SignUpDialogState(std::move(backend), initialEmail));
    auto asking = DialogRequest::ask(owner, {}, {}, std::move(show), state.get());
    co_await std::move(asking);
    co_return state->answer();
}
