#include "account_dialogs.h"

#include <QObject>
#include <QVariant>

#include "password_reset_dialog_state.h"
#include "profile_edit_dialog_state.h"
#include "sign_up_dialog_state.h"
#include "ui/modal_dialog.h"

namespace {

// The state outlives the view by one turn of the event loop: the view is deleted later and
// must not see its state vanish first.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

template<typename State>
using StateHandle = std::unique_ptr<State, DeleteLater>;

} // namespace

QCoro::Task<std::optional<QString>> showSignUpDialog(QQuickItem *context, QString initialEmail,
                                                     std::shared_ptr<AccountBackend> backend)
{
    StateHandle<SignUpDialogState> state(new SignUpDialogState(std::move(backend), initialEmail));
    auto showing = runModalDialog(context, QStringLiteral("account/SignUpDialog.qml"),
                                  {{QStringLiteral("dialogState"), QVariant::fromValue(state.get())}});
    co_await std::move(showing);
    co_return state->answer();
}

QCoro::Task<std::optional<QString>> showPasswordResetDialog(QQuickItem *context, QString initialEmail,
                                                            std::shared_ptr<AccountBackend> backend)
{
    StateHandle<PasswordResetDialogState> state(new PasswordResetDialogState(std::move(backend), initialEmail));
    auto showing = runModalDialog(context, QStringLiteral("account/PasswordResetDialog.qml"),
                                  {{QStringLiteral("dialogState"), QVariant::fromValue(state.get())}});
    co_await std::move(showing);
    co_return state->answer();
}

QCoro::Task<std::optional<UserProfile>> showProfileEditDialog(QQuickItem *context, UserProfile profile,
                                                              std::shared_ptr<AccountBackend> backend)
{
    StateHandle<ProfileEditDialogState> state(new ProfileEditDialogState(std::move(backend), std::move(profile)));
    auto showing = runModalDialog(context, QStringLiteral("account/ProfileEditDialog.qml"),
                                  {{QStringLiteral("dialogState"), QVariant::fromValue(state.get())}});
    co_await std::move(showing);
    co_return state->answer();
}

QCoro::Task<> showTermsDialog(QQuickItem *context)
{
    auto showing = runModalDialog(context, QStringLiteral("account/TermsDialog.qml"), {});
    co_await std::move(showing);
}
