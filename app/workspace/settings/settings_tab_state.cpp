#include "settings_tab_state.h"

#include "account/membership/membership_texts.h"
#include "base/failure_log.h"
#include "base/log_categories.h"
#include "settings_rules.h"
#include "ui/display_text.h"
#include "workspace/home_screen/home_screen_binding.h"
#include "workspace/sidebar/sidebar_rules.h"

SettingsTabState::SettingsTabState(QObject *parent) : QObject(parent)
{
    refresh();
}

void SettingsTabState::setHomeScreen(HomeScreenState *homeScreen)
{
    if (!rebindHomeScreen(this, homeScreen_, homeScreen))
        return;
    if (homeScreen_) {
        connect(homeScreen_, &HomeScreenState::accountChanged, this, &SettingsTabState::refresh);
        connect(homeScreen_, &HomeScreenState::deviceChanged, this, &SettingsTabState::refresh);
        connect(homeScreen_, &HomeScreenState::deviceLoadingChanged, this, &SettingsTabState::refresh);
        connect(homeScreen_, &HomeScreenState::pageUserChanged, this, &SettingsTabState::refresh);
    }
    emit homeScreenChanged();
    refresh();
}

std::optional<QString> SettingsTabState::userEmail() const
{
    if (homeScreen_->user())
        return QString::fromStdString(homeScreen_->user()->email());
    const QVariant email = homeScreen_->pageUser().value(QStringLiteral("email"));
    return email.isValid() && !email.isNull() ? std::optional(email.toString()) : std::nullopt;
}

void SettingsTabState::refresh()
{
    View next;
    if (homeScreen_) {
        const UserProfile &profile = homeScreen_->profile();
        next.signInLabel = profile.signInLabel;
        next.profileText = display_text::isolate(profile.displayName) + QStringLiteral(" · ") +
                           display_text::isolate(maskEmail(userEmail()));
        next.emailSignIn = isEmailSignIn(profile);
        const std::optional<AiUsageStatus> &usage = homeScreen_->aiUsage();
        next.planChip = usage ? membershipPlanLabel(*usage) : QStringLiteral("···");
        next.planChipHighlighted = usage && (usage->hasActiveMembership || usage->unlimited);
        // The sidebar's storage rule: 0 of 100MB without a quota.
        const UsageMeterTexts storage = storageMeterTexts(homeScreen_->storageQuota());
        next.storageText = storage.detail;
        next.storageRatio = storage.ratio;
        next.deviceLoading = homeScreen_->deviceLoading();
        if (const std::optional<DeviceInfo> &device = homeScreen_->device()) {
            next.hasDevice = true;
            next.productName = deviceProductName(*device);
            next.serialLine = deviceSerialLine(*device);
        }
    }
    if (next == view_)
        return;
    view_ = std::move(next);
    emit changed();
}

void SettingsTabState::setDeleting(bool deleting)
{
    if (deleting_ == deleting)
        return;
    deleting_ = deleting;
    emit deletingChanged();
}

void SettingsTabState::editProfile()
{
    if (homeScreen_)
        homeScreen_->requestProfileEditor();
}

void SettingsTabState::showTerms()
{
    if (homeScreen_)
        homeScreen_->requestTerms();
}

void SettingsTabState::showPasswordNotice(const QString &title)
{
    if (view_.emailSignIn)
        showInfoDialog(QStringLiteral("이메일 로그인 계정에서만 사용할 수 있습니다."), title);
}

QCoro::Task<> SettingsTabState::showInfoDialog(QString message, QString title)
{
    auto asking = DialogRequest::ask(this, std::move(title), std::move(message),
                                     [this](DialogRequest *request) { emit infoRequested(request); });
    co_await std::move(asking);
}

QCoro::Task<> SettingsTabState::runAccountDeletion()
{
    if (!homeScreen_ || deleting_)
        co_return;
    QPointer<SettingsTabState> self(this);
    auto backend = homeScreen_->backend();
    auto confirming = DialogRequest::ask(
        this, QStringLiteral("계정 삭제 요청"),
        QStringLiteral("계정 삭제를 요청하면 30일 후에 모든 데이터가 영구 삭제됩니다.\n"
                       "그 전에 다시 로그인하시면 삭제가 자동으로 취소됩니다.\n\n삭제를 요청할까요?"),
        [this](DialogRequest *request) { emit deletionConfirmationRequested(request); });
    const QVariant answer = co_await std::move(confirming);
    if (!self || !DialogRequest::isYes(answer) || self->deleting_)
        co_return;

    self->setDeleting(true);
    bool accepted = false;
    try {
        auto requesting = backend->requestAccountDeletion();
        accepted = co_await std::move(requesting);
    } catch (const std::exception &) {
        qCWarning(lcCloud) << "account deletion request failed:" << describeFailure(std::current_exception());
    }
    if (!self)
        co_return;
    if (!accepted) {
        self->setDeleting(false);
        auto showing = self->showInfoDialog(QStringLiteral("잠시 후 다시 시도해 주세요."), QStringLiteral("삭제 요청 실패"));
        co_await std::move(showing);
        co_return;
    }

    auto showing = self->showInfoDialog(QStringLiteral("30일 후 계정이 삭제됩니다.\n그 전에 다시 로그인하시면 자동으로 "
                                                       "취소됩니다."),
                                        QStringLiteral("삭제 요청이 접수되었습니다"));
    co_await std::move(showing);
    if (!self)
        co_return;
    try {
        auto signingOut = backend->signOut();
        co_await std::move(signingOut);
    } catch (const std::exception &) {
        qCWarning(lcSession) << "sign-out after the deletion request failed:" << describeFailure(std::current_exception());
        // Sign-out ends the local session before it tells the cloud, whose copy then expires
        // on its own: without a local session the workspace can load nothing, so the sign-in
        // page follows all the same. Only a sign-out that ended nothing leaves it open.
        if (self && backend->currentUser()) {
            self->setDeleting(false);
            co_return;
        }
    }
    if (self)
        emit self->closeRequested();
}
