// The home screen's data: start-up, the refresh cycle and its loads, sections and counters.

#include "home_screen_state.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "base/failure_log.h"
#include "base/log_categories.h"
#include "cloud/callback_router.h"
#include "engine/lifecycle.h"
#include "host/app_host.h"
#include "host/payment_return_events.h"
#include "ui/dialog_request.h"

namespace {

supabase::User authUserFromView(const QVariantMap &user)
{
    const QByteArray text = QJsonDocument(QJsonObject::fromVariantMap(user)).toJson(QJsonDocument::Compact);
    supabase::Json json = supabase::Json::parse(text.toStdString(), nullptr, false);
    return supabase::User(json.is_object() ? json : supabase::Json::object());
}

} // namespace

HomeScreenState::HomeScreenState(QObject *parent)
    : HomeScreenState(makeCloudWorkspaceBackend(), systemWorkspaceClock(), parent)
{
}

HomeScreenState::HomeScreenState(std::shared_ptr<WorkspaceBackend> backend, std::shared_ptr<WorkspaceClock> clock,
                                 QObject *parent)
    : QObject(parent), backend_(std::move(backend)), clock_(std::move(clock))
{
}

// The timers go with their handles and the subscriptions with this object; loads in flight
// find it gone and change nothing.
HomeScreenState::~HomeScreenState() = default;

void HomeScreenState::setPageUser(const QVariantMap &user)
{
    if (pageUser_ == user)
        return;
    pageUser_ = user;
    pageAuthUser_ = authUserFromView(user);
    emit pageUserChanged();
}

void HomeScreenState::start()
{
    if (started_)
        return;
    started_ = true;
    if (engine::Lifecycle *lifecycle = app_host::lifecycle())
        connect(lifecycle, &engine::Lifecycle::resumed, this, &HomeScreenState::onResumed);

    user_ = pageAuthUser_;
    profile_ = UserProfile::fromAuthUser(pageAuthUser_);

    loadProfile();
    loadAll(true);
    loadDevice();

    connect(&CallbackRouter::paymentReturns(), &PaymentReturnEvents::paymentReturned, this,
            &HomeScreenState::startMembershipPolling);
    refreshTimer_ = clock_->every(refreshInterval, [this] { refreshTick(); });
}

void HomeScreenState::refreshTick()
{
    loadProfile();
    loadAll(false);
    loadDevice();
}

void HomeScreenState::onResumed()
{
    loadProfile();
    loadAll(true);
    loadDevice();
}

// The unnamed backend is held only to keep the backend alive while `load`, one of its own
// calls, runs.
template <typename T>
QCoro::Task<> HomeScreenState::applyLoaded(std::shared_ptr<WorkspaceBackend> /*backend*/, QCoro::Task<T> load,
                                           std::function<void(HomeScreenState &, T)> apply,
                                           std::shared_ptr<bool> cycleFinished)
{
    QPointer<HomeScreenState> self(this);
    try {
        T value = co_await std::move(load);
        if (!self)
            co_return;
        apply(*self, std::move(value));
        emit self->loadApplied();
    } catch (const std::exception &) {
        // The field keeps its last value; the pages show what they have.
        qCDebug(lcCloud) << "workspace load failed:" << describeFailure(std::current_exception());
    }
    if (self && !*cycleFinished) {
        *cycleFinished = true;
        self->setLoadingDone();
    }
}

QCoro::Task<> HomeScreenState::loadAll(bool syncMembership)
{
    QPointer<HomeScreenState> self(this);
    auto backend = backend_;
    if (syncMembership) {
        try {
            auto syncing = backend->syncMembership();
            co_await std::move(syncing);
        } catch (const std::exception &) {
            qCDebug(lcCloud) << "membership sync failed; loading anyway:" << describeFailure(std::current_exception());
        }
        if (!self)
            co_return;
    }

    auto cycleFinished = std::make_shared<bool>(false);
    applyLoaded<MembershipBillingStatus>(
        backend, backend->fetchBillingStatus(),
        [](HomeScreenState &s, MembershipBillingStatus value) { s.assignAccountField(s.billingStatus_, std::optional(value)); },
        cycleFinished);
    applyLoaded<AiUsageStatus>(
        backend, backend->fetchAiUsageStatus(),
        [](HomeScreenState &s, AiUsageStatus value) { s.assignAccountField(s.aiUsage_, std::optional(value)); },
        cycleFinished);
    applyLoaded<std::optional<StorageQuota>>(
        backend, backend->fetchStorageQuota(),
        [](HomeScreenState &s, std::optional<StorageQuota> value) { s.assignAccountField(s.storageQuota_, value); },
        cycleFinished);
    applyLoaded<QList<CloudRecording>>(
        backend, backend->listRecordings(),
        [](HomeScreenState &s, QList<CloudRecording> value) {
            if (s.recordings_ == value)
                return;
            s.recordings_ = std::move(value);
            emit s.recordingsChanged();
        },
        cycleFinished);
    applyLoaded<QList<ShareLink>>(
        backend, backend->listShareLinks(),
        [](HomeScreenState &s, QList<ShareLink> value) { s.assignAccountField(s.shareLinkCount_, int(value.size())); },
        cycleFinished);
    applyLoaded<QList<AiNote>>(
        backend, backend->listAiNotes(),
        [](HomeScreenState &s, QList<AiNote> value) { s.assignAccountField(s.aiNoteCount_, int(value.size())); },
        cycleFinished);
}

QCoro::Task<> HomeScreenState::loadProfile()
{
    QPointer<HomeScreenState> self(this);
    auto backend = backend_;
    const supabase::User target = backend->currentUser().value_or(user_.value_or(pageAuthUser_));
    try {
        auto fetching = backend->fetchUserProfile(target);
        const std::optional<supabase::Json> row = co_await std::move(fetching);
        if (self)
            self->setProfile(UserProfile::fromAuthUser(target, row.value_or(supabase::Json())));
    } catch (const std::exception &) {
        qCDebug(lcCloud) << "profile load failed:" << describeFailure(std::current_exception());
    }
}

QCoro::Task<> HomeScreenState::loadDevice()
{
    QPointer<HomeScreenState> self(this);
    auto backend = backend_;
    std::optional<std::optional<DeviceInfo>> loaded;
    try {
        auto fetching = backend->fetchRegisteredDevice();
        loaded = co_await std::move(fetching);
    } catch (const std::exception &) {
        qCDebug(lcCloud) << "device load failed:" << describeFailure(std::current_exception());
    }
    if (!self)
        co_return;
    if (loaded && self->device_ != *loaded) {
        self->device_ = *loaded;
        emit self->deviceChanged();
    }
    if (self->deviceLoading_) {
        self->deviceLoading_ = false;
        emit self->deviceLoadingChanged();
    }
}

void HomeScreenState::selectSection(WorkspaceSection::Value section)
{
    if (section_ != section) {
        section_ = section;
        emit sectionChanged();
    }
    loadAll(false);
}

void HomeScreenState::openShareFor(const ShareTarget &target)
{
    if (pendingShareTarget_ != target) {
        pendingShareTarget_ = target;
        emit pendingShareTargetChanged();
    }
    if (section_ != WorkspaceSection::shares) {
        section_ = WorkspaceSection::shares;
        emit sectionChanged();
    }
}

void HomeScreenState::onShareLinkCountChanged(int count)
{
    assignAccountField(shareLinkCount_, count);
}

void HomeScreenState::onAiNoteCountChanged(int count)
{
    assignAccountField(aiNoteCount_, count);
}

void HomeScreenState::setLoadingDone()
{
    if (!loading_)
        return;
    loading_ = false;
    emit loadingChanged();
}

void HomeScreenState::setPollBusy(bool busy)
{
    if (pollBusy_ == busy)
        return;
    pollBusy_ = busy;
    emit pollBusyChanged();
}

void HomeScreenState::setProfile(const UserProfile &profile)
{
    assignAccountField(profile_, profile);
}

// A value equal to the one shown changes nothing, so a refresh that finds nothing new
// repaints nothing.
template <typename T>
void HomeScreenState::assignAccountField(T &field, T value)
{
    if (field == value)
        return;
    field = std::move(value);
    emit accountChanged();
}
