// The home screen's actions: recording deletion, the account dialogs and the membership poll.

#include "home_screen_state.h"

#include "account/membership/membership_dialog.h"
#include "account/profile/profile_edit_dialog_state.h"
#include "base/failure_log.h"
#include "base/log_categories.h"
#include "base/shown_failure_text.h"
#include "workspace/common/recording_texts.h"
#include "ui/dialog_request.h"
#include "ui/display_text.h"

QCoro::Task<QVariant> HomeScreenState::askView(DialogSignal signal, QString title, QString message,
                                               QObject *dialogState)
{
    return askDialog(this, signal, std::move(title), std::move(message), dialogState);
}

void HomeScreenState::deleteRecordingById(const QString &recordingId)
{
    for (const CloudRecording &recording : std::as_const(recordings_)) {
        if (recording.id == recordingId) {
            deleteRecording(recording);
            return;
        }
    }
    qCDebug(lcUi) << "deletion asked for a recording no longer listed";
}

QCoro::Task<> HomeScreenState::deleteRecording(CloudRecording recording)
{
    QPointer<HomeScreenState> self(this);
    auto backend = backend_;
    auto confirming = askView(&HomeScreenState::recordingDeletionConfirmationRequested, QStringLiteral("클라우드 녹음 삭제"),
                              display_text::embed(recordingDisplayTitle(recording)) +
                                  QStringLiteral(" 녹음을 삭제할까요?\n삭제하면 데스크톱 클라우드 목록에서 사라집니다."));
    const QVariant answer = co_await std::move(confirming);
    if (!self || !DialogRequest::isYes(answer))
        co_return;

    std::optional<QString> failure;
    try {
        auto deleting = backend->deleteRecording(recording.id);
        co_await std::move(deleting);
        if (!self)
            co_return;
        auto reloading = self->loadAll(false);
        co_await std::move(reloading);
    } catch (const std::exception &error) {
        qCDebug(lcCloud) << "recording deletion failed:" << describeFailure(std::current_exception());
        failure = shownFailureText(error);
    }
    if (!failure || !self)
        co_return;
    auto showing = self->askView(&HomeScreenState::recordingDeletionFailed, QStringLiteral("삭제 실패"), *failure);
    co_await std::move(showing);
}

QCoro::Task<> HomeScreenState::openMembership()
{
    // One membership dialog at a time: a request while one is on its way (the billing read
    // comes first) or open does nothing, so a double click opens one dialog and one poll.
    if (membershipDialogOpen_)
        co_return;
    membershipDialogOpen_ = true;
    QPointer<HomeScreenState> self(this);
    auto backend = backend_;
    try {
        auto fetching = backend->fetchBillingStatus();
        MembershipBillingStatus billing = co_await std::move(fetching);
        if (self)
            self->assignAccountField(self->billingStatus_, std::optional(std::move(billing)));
    } catch (const std::exception &) {
        // The dialog opens with the last known status.
        qCDebug(lcCloud) << "billing status before the membership dialog failed:" << describeFailure(std::current_exception());
    }
    if (!self)
        co_return;
    auto showing = showMembershipDialog(
        this, [this](DialogRequest *request) { emit membershipDialogRequested(request); }, billingStatus_, aiUsage_,
        makeCloudMembershipBackend(), clock_);
    co_await std::move(showing);
    if (!self)
        co_return;
    self->membershipDialogOpen_ = false;
    self->startMembershipPolling();
}

QCoro::Task<> HomeScreenState::openProfileEditor()
{
    QPointer<HomeScreenState> self(this);
    auto backend = backend_;
    DialogRequest::StateHandle<ProfileEditDialogState> dialog(
        new ProfileEditDialogState(makeBackendServiceAccount(), profile_));
    auto editing = askView(&HomeScreenState::profileEditorRequested, {}, {}, dialog.get());
    const QVariant answer = co_await std::move(editing);
    const std::optional<UserProfile> saved = ProfileEditDialogState::profileFromAnswer(answer);
    if (!self || !saved)
        co_return;
    self->setProfile(*saved);
    std::optional<supabase::User> current = backend->currentUser();
    if (!current)
        co_return;
    self->user_ = std::move(current);
    auto reloading = self->loadProfile();
    co_await std::move(reloading);
}

QCoro::Task<> HomeScreenState::showTermsDialog()
{
    auto showing = askView(&HomeScreenState::termsDialogRequested);
    co_await std::move(showing);
}

void HomeScreenState::startMembershipPolling()
{
    pollTimer_.reset();
    auto run = std::make_shared<PollRun>();
    pollRun_ = run;
    pollMembershipTick(run);
    pollTimer_ = clock_->every(pollInterval, [this, run] { pollMembershipTick(run); });
}

QCoro::Task<> HomeScreenState::pollMembershipTick(std::shared_ptr<PollRun> run)
{
    // A skipped tick does not count.
    if (pollBusy_)
        co_return;
    QPointer<HomeScreenState> self(this);
    setPollBusy(true);
    ++run->ticks;
    try {
        auto loading = loadAll(true);
        co_await std::move(loading);
    } catch (const std::exception &) {
        qCDebug(lcCloud) << "membership poll tick failed:" << describeFailure(std::current_exception());
        if (self)
            self->setPollBusy(false);
        co_return;
    }
    if (!self)
        co_return;
    self->setPollBusy(false);

    // The loads just started are seen by a later tick; this one judges what is shown now.
    const bool billingActive = self->billingStatus_ && self->billingStatus_->status == QStringLiteral("active");
    const bool usageActive = self->aiUsage_ && (self->aiUsage_->hasActiveMembership || self->aiUsage_->unlimited);
    // A tick of a run that a restart replaced leaves the new run's timer alone.
    if ((billingActive || usageActive || run->ticks >= pollTickLimit) && self->pollRun_ == run)
        self->pollTimer_.reset();
}
