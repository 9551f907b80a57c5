#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "cloud/models/user_profile.h"
#include "ui/workspace_clock.h"
#include "workspace_backend.h"
#include "workspace_section.h"

class DialogRequest;

// The signed-in workspace's home screen: every piece of account and recordings data that more
// than one section shows, how it is loaded and refreshed, the section shown, the membership
// poll and the actions the sections hand back (deleting a recording, sharing, the account
// dialogs).
//
// Dialogs are asked of the view, one signal per dialog, each with the request to answer (see
// the signals). Every continuation after an await first checks that this object still exists.
class HomeScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariantMap user READ pageUser WRITE setPageUser NOTIFY pageUserChanged)
    Q_PROPERTY(WorkspaceSection::Value section READ section NOTIFY sectionChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool deviceLoading READ deviceLoading NOTIFY deviceLoadingChanged)
    Q_PROPERTY(bool pollBusy READ pollBusy NOTIFY pollBusyChanged)

public:
    // The six loads of a refresh cycle, in the order they start.
    enum class Load { billingStatus, aiUsage, storageQuota, recordings, shareLinks, aiNotes };
    Q_ENUM(Load)

    static constexpr std::chrono::milliseconds refreshInterval{15000};
    static constexpr std::chrono::milliseconds pollInterval{2000};
    static constexpr int pollTickLimit = 24;

    // With the cloud and the system clock (as the view creates it).
    explicit HomeScreenState(QObject *parent = nullptr);
    HomeScreenState(std::shared_ptr<WorkspaceBackend> backend, std::shared_ptr<WorkspaceClock> clock,
                    QObject *parent = nullptr);
    ~HomeScreenState() override;

    // The signed-in user the page was opened with (the auth service's user object).
    QVariantMap pageUser() const { return pageUser_; }
    void setPageUser(const QVariantMap &user);

    WorkspaceSection::Value section() const { return section_; }
    bool loading() const { return loading_; }
    bool deviceLoading() const { return deviceLoading_; }
    bool pollBusy() const { return pollBusy_; }

    const UserProfile &profile() const { return profile_; }
    const QList<CloudRecording> &recordings() const { return recordings_; }
    const std::optional<StorageQuota> &storageQuota() const { return storageQuota_; }
    const std::optional<AiUsageStatus> &aiUsage() const { return aiUsage_; }
    const std::optional<MembershipBillingStatus> &billingStatus() const { return billingStatus_; }
    const std::optional<DeviceInfo> &device() const { return device_; }
    const std::optional<ShareTarget> &pendingShareTarget() const { return pendingShareTarget_; }
    int shareLinkCount() const { return shareLinkCount_; }
    int aiNoteCount() const { return aiNoteCount_; }
    const std::optional<supabase::User> &user() const { return user_; }
    // A membership poll is running (its timer exists).
    bool polling() const { return pollTimer_ != nullptr; }

    std::shared_ptr<WorkspaceBackend> backend() const { return backend_; }
    std::shared_ptr<WorkspaceClock> clock() const { return clock_; }

    // Start-up: first loads, the payment-return subscription, the lifecycle observer and the
    // refresh timer. The view's creation runs it; run it by hand when made in code.
    void start();

    // One refresh cycle: the membership sync when asked (awaited, failures ignored), then the
    // six data loads, started and not awaited.
    QCoro::Task<> loadAll(bool syncMembership = false);
    QCoro::Task<> reload(bool syncMembership = false) { return loadAll(syncMembership); }
    QCoro::Task<> loadProfile();
    QCoro::Task<> loadDevice();

    void selectSection(WorkspaceSection::Value section);
    void openShareFor(const ShareTarget &target);
    void onShareLinkCountChanged(int count);
    void onAiNoteCountChanged(int count);

    // Confirm, delete, reload; a failure is shown. Completes when all of that is over.
    QCoro::Task<> deleteRecording(CloudRecording recording);
    // The recording of that id among the current ones, asked from the views.
    Q_INVOKABLE void deleteRecordingById(const QString &recordingId);

    // The billing status read, then the membership dialog, then the poll once it closed;
    // nothing while a membership dialog is already asked for or open.
    QCoro::Task<> openMembership();
    QCoro::Task<> openProfileEditor();
    QCoro::Task<> showTermsDialog();
    Q_INVOKABLE void requestMembership() { openMembership(); }
    Q_INVOKABLE void requestProfileEditor() { openProfileEditor(); }
    Q_INVOKABLE void requestTerms() { showTermsDialog(); }

    // Restarts the membership poll: one tick now, then one every pollInterval.
    void startMembershipPolling();

    // The application came back to the foreground.
    void onResumed();

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void pageUserChanged();
    void sectionChanged();
    void loadingChanged();
    void deviceLoadingChanged();
    void pollBusyChanged();
    void recordingsChanged();
    // Profile, storage quota, AI usage, billing status or one of the counters changed.
    void accountChanged();
    void deviceChanged();
    void pendingShareTargetChanged();
    // A load of that kind finished and was applied, whether or not it changed anything: a page
    // whose texts depend on the time as well as on that data (the deletion countdown, "오늘",
    // "만료됨") checks them then. Pages listen only to the kinds they show.
    void loadApplied(HomeScreenState::Load kind);

    // Dialogs for the view to show; each is answered once it closes.
    // Title and message given; answer true to delete.
    void recordingDeletionConfirmationRequested(DialogRequest *request);
    // Title and message given; any answer.
    void recordingDeletionFailed(DialogRequest *request);
    // The membership dialog, with its state; any answer once closed.
    void membershipDialogRequested(DialogRequest *request);
    // The profile editor, with its state; a map {displayName, signInLabel, avatarUrl} once
    // saved; nothing when cancelled.
    void profileEditorRequested(DialogRequest *request);
    // Any answer once closed.
    void termsDialogRequested(DialogRequest *request);

private:
    struct PollRun {
        int ticks = 0;
    };

    // Holds the backend until the load is over.
    template <typename T>
    QCoro::Task<> applyLoaded(Load kind, std::shared_ptr<WorkspaceBackend> backend, QCoro::Task<T> load,
                              std::function<void(HomeScreenState &, T)> apply, std::shared_ptr<bool> cycleFinished);
    QCoro::Task<> pollMembershipTick(std::shared_ptr<PollRun> run);
    using DialogSignal = void (HomeScreenState::*)(DialogRequest *);
    QCoro::Task<QVariant> askView(DialogSignal signal, QString title = {}, QString message = {},
                                  QObject *dialogState = nullptr);
    void refreshTick();

    void setLoadingDone();
    void setPollBusy(bool busy);
    void setProfile(const UserProfile &profile);
    template <typename T>
    void assignAccountField(T &field, T value);

    std::shared_ptr<WorkspaceBackend> backend_;
    std::shared_ptr<WorkspaceClock> clock_;
    bool started_ = false;

    QVariantMap pageUser_;
    supabase::User pageAuthUser_;
    UserProfile profile_;
    WorkspaceSection::Value section_ = WorkspaceSection::recordings;
    std::optional<ShareTarget> pendingShareTarget_;
    QList<CloudRecording> recordings_;
    std::optional<StorageQuota> storageQuota_;
    std::optional<AiUsageStatus> aiUsage_;
    std::optional<MembershipBillingStatus> billingStatus_;
    std::optional<DeviceInfo> device_;
    int shareLinkCount_ = 0;
    int aiNoteCount_ = 0;
    std::optional<supabase::User> user_;
    std::unique_ptr<QObject> refreshTimer_;
    std::unique_ptr<QObject> pollTimer_;
    std::shared_ptr<PollRun> pollRun_;
    // The membership dialog is asked for (its billing read runs) or open.
    bool membershipDialogOpen_ = false;
    bool pollBusy_ = false;
    bool loading_ = true;
    bool deviceLoading_ = true;
};
