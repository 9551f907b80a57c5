// The home screen's rules against a scripted backend and a clock moved by hand: start-up,
// the refresh cycle, sections, the membership poll, deletion and the account dialogs.
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "host/app_host.h"
#include "cloud/callback_router.h"
#include "engine/lifecycle.h"
#include "fake_workspace.h"
#include "ui/dialog_request.h"
#include "workspace/home_screen/home_screen_state.h"
#include "workspace_fixtures.h"

using namespace std::chrono_literals;
using fake_workspace::FakeBackend;
using fake_workspace::FakeClock;
using fake_workspace::settle;

namespace {

const QStringList sixLoads{"billing", "usage", "quota", "recordings", "shares", "notes"};

QVariantMap pageUser()
{
    return {{"id", "user-1"},
            {"email", "demo@corvanta.test"},
            {"user_metadata", QVariantMap{{"display_name", "데모 사용자"}}}};
}

QCoro::Task<> markWhenDone(QCoro::Task<> task, bool *done)
{
    co_await std::move(task);
    *done = true;
}

// A home screen with its fakes; started by hand.
struct Home {
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<HomeScreenState> state;

    Home()
    {
        backend->recordings = {makeRecording("r1", "회의.wav", at(2025, 3, 13, 10)),
                               makeRecording("r2", "메모.wav", at(2025, 3, 13, 18))};
        state = std::make_unique<HomeScreenState>(backend, clock);
        state->setPageUser(pageUser());
    }

    void start()
    {
        state->start();
        settle();
        backend->calls.clear();
    }

    // Sync calls seen since the last clear: one per poll tick once started.
    int syncs() const { return backend->count("sync"); }
};

} // namespace

class TestHomeScreenState : public QObject {
    Q_OBJECT

private slots:
    void startUpSyncsTheMembershipBeforeTheSixLoads()
    {
        Home home;
        home.backend->syncGate.closed = true;
        home.state->start();
        QCOMPARE(home.state->profile().displayName, QStringLiteral("데모 사용자"));
        settle();
        QCOMPARE(home.backend->calls, (QStringList{"profile", "sync", "device"}));
        QVERIFY(home.state->loading());

        home.backend->syncGate.release();
        settle();
        QCOMPARE(home.backend->calls, QStringList({"profile", "sync", "device"}) + sixLoads);
        QVERIFY(!home.state->loading());
        QVERIFY(!home.state->deviceLoading());
        QCOMPARE(home.state->recordings().size(), 2);
        QCOMPARE(home.state->shareLinkCount(), 7);
        QCOMPARE(home.state->aiNoteCount(), 4);
        QCOMPARE(home.state->storageQuota()->usedBytes, 1572864);
        QCOMPARE(home.state->billingStatus()->status, QStringLiteral("inactive"));
        QCOMPARE(home.state->device()->productName, QStringLiteral("AI Quillon"));
        // The profile row wins over the user's metadata once it arrives.
        QCOMPARE(home.state->profile().displayName, QStringLiteral("행 이름"));
    }

    void loadingEndsWithTheFirstLoadToFinishWhicheverItIs_data()
    {
        QTest::addColumn<QStringList>("failing");
        QTest::newRow("all succeed") << QStringList();
        QTest::newRow("all fail") << (sixLoads + QStringList{"sync"});
    }

    void loadingEndsWithTheFirstLoadToFinishWhicheverItIs()
    {
        QFETCH(QStringList, failing);
        Home home;
        home.backend->fail = failing;
        home.backend->recordingsGate.closed = true;
        QSignalSpy loadingChanges(home.state.get(), &HomeScreenState::loadingChanged);
        home.state->start();
        settle();
        // The other loads are in; the recordings are not: the list is empty, no longer loading.
        QVERIFY(!home.state->loading());
        QVERIFY(home.state->recordings().isEmpty());
        QCOMPARE(loadingChanges.size(), 1);

        home.backend->recordingsGate.release();
        settle();
        QCOMPARE(home.state->recordings().size(), failing.isEmpty() ? 2 : 0);
        // Later cycles never show loading again.
        home.clock->advance(15s);
        QVERIFY(!home.state->loading());
        QCOMPARE(loadingChanges.size(), 1);
    }

    void failedLoadsKeepTheLastValues()
    {
        Home home;
        home.start();
        home.backend->fail = sixLoads + QStringList{"profile", "device"};
        home.backend->recordings.clear();
        home.backend->shareLinks = 0;
        home.backend->quota = StorageQuota{1, 1};
        home.backend->device.reset();
        home.clock->advance(15s);
        QCOMPARE(home.state->recordings().size(), 2);
        QCOMPARE(home.state->shareLinkCount(), 7);
        QCOMPARE(home.state->storageQuota()->usedBytes, 1572864);
        QVERIFY(home.state->device().has_value());
        QCOMPARE(home.state->profile().displayName, QStringLiteral("행 이름"));
    }

    void aFailedFirstDeviceLoadStillEndsDeviceLoading()
    {
        Home home;
        home.backend->fail = {"device"};
        home.start();
        QVERIFY(!home.state->deviceLoading());
        QVERIFY(!home.state->device().has_value());
    }

    void refreshesEveryFifteenSecondsWithoutMembershipSync()
    {
        Home home;
        home.start();
        QCOMPARE(home.clock->running(HomeScreenState::refreshInterval), 1);
        home.clock->advance(14999ms);
        QVERIFY(home.backend->calls.isEmpty());
        home.clock->advance(1ms);
        QCOMPARE(home.backend->calls, QStringList{"profile"} + sixLoads + QStringList{"device"});

        // What changed in the cloud meanwhile shows without a click.
        home.backend->recordings.append(makeRecording("r3", "새 녹음.wav", at(2025, 3, 14, 8)));
        home.clock->advance(15s);
        QCOMPARE(home.state->recordings().size(), 3);
    }

    void aRefreshThatFindsNothingNewAnnouncesNothing()
    {
        Home home;
        home.start();
        QSignalSpy recordingChanges(home.state.get(), &HomeScreenState::recordingsChanged);
        QSignalSpy accountChanges(home.state.get(), &HomeScreenState::accountChanged);
        home.clock->advance(45s);
        QCOMPARE(recordingChanges.size(), 0);
        QCOMPARE(accountChanges.size(), 0);
    }

    void returningToTheForegroundReloadsWithMembershipSync()
    {
        engine::Lifecycle lifecycle;
        app_host::install(nullptr, &lifecycle);
        Home home;
        home.start();
        emit lifecycle.resumed();
        settle();
        app_host::install(nullptr, nullptr);
        QCOMPARE(home.backend->calls, QStringList({"profile", "sync", "device"}) + sixLoads);
    }

    void choosingASectionReloadsEvenTheOneShown_data()
    {
        QTest::addColumn<WorkspaceSection::Value>("section");
        QTest::newRow("the one shown") << WorkspaceSection::recordings;
        QTest::newRow("another") << WorkspaceSection::settings;
    }

    void choosingASectionReloadsEvenTheOneShown()
    {
        QFETCH(WorkspaceSection::Value, section);
        Home home;
        home.start();
        QSignalSpy sectionChanges(home.state.get(), &HomeScreenState::sectionChanged);
        home.state->selectSection(section);
        settle();
        QCOMPARE(home.state->section(), section);
        QCOMPARE(sectionChanges.size(), section == WorkspaceSection::recordings ? 0 : 1);
        QCOMPARE(home.backend->calls, sixLoads);
    }

    void aShareRequestSwitchesToTheShareLinksWithoutLoading()
    {
        Home home;
        home.start();
        home.state->selectSection(WorkspaceSection::aiNotes);
        settle();
        home.backend->calls.clear();
        ShareTarget target;
        target.sourceId = QStringLiteral("r1");
        target.title = QStringLiteral("회의");
        home.state->openShareFor(target);
        QCOMPARE(home.state->section(), WorkspaceSection::shares);
        QCOMPARE(home.state->pendingShareTarget(), std::optional(target));
        settle();
        QVERIFY(home.backend->calls.isEmpty());
        // The target stays for the next visit of the section.
        home.state->selectSection(WorkspaceSection::recordings);
        home.state->selectSection(WorkspaceSection::shares);
        QCOMPARE(home.state->pendingShareTarget(), std::optional(target));
    }

    void pagesReportTheirCounts()
    {
        Home home;
        home.start();
        QSignalSpy accountChanges(home.state.get(), &HomeScreenState::accountChanged);
        home.state->onShareLinkCountChanged(3);
        home.state->onAiNoteCountChanged(9);
        QCOMPARE(home.state->shareLinkCount(), 3);
        QCOMPARE(home.state->aiNoteCount(), 9);
        QCOMPARE(accountChanges.size(), 2);
    }

    // Each poll tick syncs the membership once, so the syncs count the ticks.
    void thePollStopsWhenTheMembershipIsActiveOrAfter24Ticks_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("fromTheStart");
        QTest::addColumn<int>("ticks");
        QTest::newRow("billing active before the poll") << "billing active" << true << 1;
        QTest::newRow("billing becomes active") << "billing active" << false << 2;
        QTest::newRow("membership becomes active") << "membership active" << false << 2;
        QTest::newRow("becomes unlimited") << "unlimited" << false << 2;
        QTest::newRow("billing only trialing") << "billing trialing" << false << 24;
        QTest::newRow("nothing changes") << "" << false << 24;
    }

    void thePollStopsWhenTheMembershipIsActiveOrAfter24Ticks()
    {
        QFETCH(QString, change);
        QFETCH(bool, fromTheStart);
        QFETCH(int, ticks);
        Home home;
        const auto apply = [&] {
            if (change == QStringLiteral("billing active"))
                home.backend->billing.status = QStringLiteral("active");
            else if (change == QStringLiteral("billing trialing"))
                home.backend->billing.status = QStringLiteral("trialing");
            else if (change == QStringLiteral("membership active"))
                home.backend->usage.hasActiveMembership = true;
            else if (change == QStringLiteral("unlimited"))
                home.backend->usage.unlimited = true;
        };
        if (fromTheStart)
            apply();
        home.start();
        if (!fromTheStart)
            apply();

        home.state->startMembershipPolling();
        QVERIFY(home.state->polling());
        home.clock->advance(120s);
        QCOMPARE(home.syncs(), ticks);
        QVERIFY(!home.state->polling());
        QCOMPARE(home.clock->running(HomeScreenState::pollInterval), 0);
    }

    void aBusyTickMakesLaterTicksSkipWithoutCounting()
    {
        Home home;
        home.start();
        home.backend->syncGate.closed = true;
        QSignalSpy busyChanges(home.state.get(), &HomeScreenState::pollBusyChanged);
        home.state->startMembershipPolling();
        settle();
        QVERIFY(home.state->pollBusy());
        // Five timer ticks fall on the busy first one.
        home.clock->advance(10s);
        QCOMPARE(home.syncs(), 1);
        QCOMPARE(home.backend->syncGate.waiting(), 1);

        home.backend->syncGate.release();
        settle();
        QVERIFY(!home.state->pollBusy());
        QCOMPARE(busyChanges.size(), 2);
        home.clock->advance(120s);
        QCOMPARE(home.syncs(), 24);
        QVERIFY(!home.state->polling());
    }

    void aSecondPaymentReturnRestartsThePollAtZero()
    {
        Home home;
        home.start();
        CallbackRouter::notifyPaymentReturn();
        settle();
        QCOMPARE(home.syncs(), 1);
        home.clock->advance(20s);
        QCOMPARE(home.syncs(), 11);

        CallbackRouter::notifyPaymentReturn();
        settle();
        QCOMPARE(home.syncs(), 12);
        QCOMPARE(home.clock->running(HomeScreenState::pollInterval), 1);
        home.clock->advance(120s);
        // The restarted run counted 24 ticks of its own.
        QCOMPARE(home.syncs(), 11 + 24);
        QVERIFY(!home.state->polling());
    }

    void thePageGoingAwayEndsTimersPollAndSubscription()
    {
        Home home;
        home.start();
        home.state->startMembershipPolling();
        home.backend->recordingsGate.closed = true;
        home.clock->advance(2s);
        QCOMPARE(home.backend->recordingsGate.waiting(), 1);
        home.state.reset();
        home.backend->calls.clear();

        // A load in flight finds the page gone and changes nothing.
        home.backend->recordingsGate.release();
        CallbackRouter::notifyPaymentReturn();
        home.clock->advance(60s);
        QVERIFY(home.backend->calls.isEmpty());
        QCOMPARE(home.clock->running(HomeScreenState::refreshInterval), 0);
        QCOMPARE(home.clock->running(HomeScreenState::pollInterval), 0);
    }

    void loadsInFlightKeepTheirBackendWhenEverythingElseLetsGo()
    {
        std::weak_ptr<FakeBackend> backend;
        {
            Home home;
            backend = home.backend;
            home.state->start();
            home.state->selectSection(WorkspaceSection::shares);
        }
        // The replies still due run against a living backend, then free it.
        QVERIFY(!backend.expired());
        settle();
        QVERIFY(backend.expired());
    }

    void closingTheMembershipDialogStartsThePoll_data()
    {
        QTest::addColumn<bool>("billingFails");
        QTest::newRow("billing read") << false;
        QTest::newRow("billing read fails") << true;
    }

    void closingTheMembershipDialogStartsThePoll()
    {
        QFETCH(bool, billingFails);
        Home home;
        home.start();
        home.backend->billing.plan = QStringLiteral("monthly");
        if (billingFails)
            home.backend->fail = {"billing"};
        QPointer<DialogRequest> request;
        connect(home.state.get(), &HomeScreenState::membershipDialogRequested, this,
                [&](DialogRequest *r) { request = r; });
        home.state->openMembership();
        settle();
        QVERIFY(request);
        // The dialog opened with the billing status read just before it.
        QCOMPARE(home.state->billingStatus()->plan, billingFails ? QStringLiteral("none") : QStringLiteral("monthly"));
        QCOMPARE(home.backend->calls, QStringList{"billing"});
        QVERIFY(!home.state->polling());

        // Closed with nothing bought: the poll starts anyway.
        request->answer();
        settle();
        QVERIFY(home.state->polling());
        QCOMPARE(home.syncs(), 1);
    }

    void oneMembershipDialogAtATime()
    {
        Home home;
        home.start();
        home.backend->billingGate.closed = true;
        QList<QPointer<DialogRequest>> requests;
        connect(home.state.get(), &HomeScreenState::membershipDialogRequested, this,
                [&](DialogRequest *r) { requests << r; });

        // A double click while the billing status is still on its way.
        home.state->requestMembership();
        home.state->requestMembership();
        settle();
        QCOMPARE(home.backend->billingGate.waiting(), 1);
        home.backend->billingGate.release();
        settle();
        QCOMPARE(requests.size(), 1);
        // Another opener while the dialog is open.
        home.state->requestMembership();
        settle();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(home.backend->count("billing"), 1);

        requests[0]->answer();
        settle();
        QCOMPARE(home.clock->running(HomeScreenState::pollInterval), 1);
        QCOMPARE(home.syncs(), 1);
        home.clock->advance(HomeScreenState::pollInterval);
        QCOMPARE(home.syncs(), 2);

        // Closed, it opens again.
        home.state->requestMembership();
        settle();
        QCOMPARE(requests.size(), 2);
        requests[1]->answer();
        settle();
        QCOMPARE(home.clock->running(HomeScreenState::pollInterval), 1);
    }

    void deletionAsksThenDeletesAndReloads_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("deletes");
        QTest::newRow("delete") << QVariant(true) << true;
        QTest::newRow("cancel") << QVariant(false) << false;
        QTest::newRow("dismissed") << QVariant() << false;
    }

    void deletionAsksThenDeletesAndReloads()
    {
        QFETCH(QVariant, answer);
        QFETCH(bool, deletes);
        Home home;
        home.start();
        QPointer<DialogRequest> request;
        connect(home.state.get(), &HomeScreenState::recordingDeletionConfirmationRequested, this,
                [&](DialogRequest *r) { request = r; });
        home.state->deleteRecordingById(QStringLiteral("r2"));
        QVERIFY(request);
        QCOMPARE(request->title(), QStringLiteral("클라우드 녹음 삭제"));
        QCOMPARE(request->message(),
                 QStringLiteral("메모 녹음을 삭제할까요?\n삭제하면 데스크톱 클라우드 목록에서 사라집니다."));
        settle();
        QVERIFY(home.backend->calls.isEmpty());

        request->answer(answer);
        settle();
        QCOMPARE(home.backend->calls, deletes ? QStringList{"delete"} + sixLoads : QStringList());
        QCOMPARE(home.state->recordings().size(), deletes ? 1 : 2);
    }

    void aFailedDeletionShowsItsMessageWithoutTheExceptionPrefix()
    {
        Home home;
        home.start();
        home.backend->fail = {"delete"};
        QPointer<DialogRequest> failure;
        connect(home.state.get(), &HomeScreenState::recordingDeletionConfirmationRequested, this,
                [](DialogRequest *r) { r->answer(true); });
        connect(home.state.get(), &HomeScreenState::recordingDeletionFailed, this,
                [&](DialogRequest *r) { failure = r; });
        bool finished = false;
        markWhenDone(home.state->deleteRecording(home.state->recordings().first()), &finished);
        settle();
        QVERIFY(failure);
        QCOMPARE(failure->title(), QStringLiteral("삭제 실패"));
        QCOMPARE(failure->message(), QStringLiteral("delete failed"));
        // No reload after a failure; the flow ends once the dialog is closed.
        QCOMPARE(home.backend->calls, QStringList{"delete"});
        QVERIFY(!finished);
        failure->answer();
        settle();
        QVERIFY(finished);
        QCOMPARE(home.state->recordings().size(), 2);
    }

    void theSavedProfileShowsAtOnceThenTheReloadedOne()
    {
        Home home;
        home.start();
        home.backend->current = supabase::User(supabase::Json{{"id", "user-1"}, {"email", "new@corvanta.test"}});
        home.backend->profileRow = supabase::Json{{"display_name", "다시 읽은 이름"}};
        connect(home.state.get(), &HomeScreenState::profileEditorRequested, this, [](DialogRequest *r) {
            r->answer(QVariantMap{{"displayName", "저장한 이름"}, {"signInLabel", "Email 로그인"}, {"avatarUrl", QVariant()}});
        });
        home.state->openProfileEditor();
        // Answers arrive on the next turn: the saved profile first, then the reloaded one.
        QCoreApplication::processEvents();
        QCOMPARE(home.state->profile().displayName, QStringLiteral("저장한 이름"));
        QVERIFY(!home.state->profile().avatarUrl.has_value());
        settle();
        QCOMPARE(home.state->profile().displayName, QStringLiteral("다시 읽은 이름"));
        QCOMPARE(QString::fromStdString(home.state->user()->email()), QStringLiteral("new@corvanta.test"));
    }

    void aCancelledProfileEditorChangesNothing()
    {
        Home home;
        home.start();
        connect(home.state.get(), &HomeScreenState::profileEditorRequested, this, [](DialogRequest *r) { r->answer(); });
        home.state->openProfileEditor();
        settle();
        QCOMPARE(home.state->profile().displayName, QStringLiteral("행 이름"));
        QVERIFY(home.backend->calls.isEmpty());
    }

    void aDialogLeftOpenWhenThePageGoesEndsQuietly()
    {
        Home home;
        home.start();
        QPointer<DialogRequest> request;
        connect(home.state.get(), &HomeScreenState::recordingDeletionConfirmationRequested, this,
                [&](DialogRequest *r) { request = r; });
        home.state->deleteRecordingById(QStringLiteral("r1"));
        QVERIFY(request);
        home.state.reset();
        QVERIFY(!request);
        settle();
        QVERIFY(home.backend->calls.isEmpty());
    }
};

QTEST_MAIN(TestHomeScreenState)
#include "test_home_screen_state.moc"
