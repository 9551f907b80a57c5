#include "workspace_account_dialogs.h"

#include <QPointer>
#include <QVariantMap>

#include "account/legal/terms_dialog.h"
#include "account/profile/profile_edit_dialog.h"

namespace {

QCoro::Task<> editProfileFor(QPointer<QQuickItem> context, QPointer<DialogRequest> request, UserProfile profile)
{
    auto editing = showProfileEditDialog(context.data(), std::move(profile));
    const std::optional<UserProfile> saved = co_await std::move(editing);
    if (!request)
        co_return;
    if (!saved) {
        request->answer();
        co_return;
    }
    request->answer(QVariantMap{
        {QStringLiteral("displayName"), saved->displayName},
        {QStringLiteral("signInLabel"), saved->signInLabel},
        {QStringLiteral("avatarUrl"), saved->avatarUrl ? QVariant(*saved->avatarUrl) : QVariant()},
    });
}

QCoro::Task<> showTermsFor(QPointer<QQuickItem> context, QPointer<DialogRequest> request)
{
    auto showing = showTermsDialog(context.data());
    co_await std::move(showing);
    if (request)
        request->answer();
}

} // namespace

void WorkspaceAccountDialogs::editProfile(QQuickItem *context, DialogRequest *request, HomeScreenState *homeScreen)
{
    if (!request)
        return;
    if (!homeScreen) {
        request->answer();
        return;
    }
    editProfileFor(context, request, homeScreen->profile());
}

void WorkspaceAccountDialogs::showTerms(QQuickItem *context, DialogRequest *request)
{
    if (request)
        showTermsFor(context, request);
}
