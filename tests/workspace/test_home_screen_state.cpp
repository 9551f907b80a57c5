// The workspace shell's rules against a scripted backend and a clock moved by hand: start-up,
// the refresh cycle, sections, the membership poll, deletion and the account dialogs.
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "core/app_host.h"
#include "core/callback_router.h"
#include "engine/lifecycle.h"
#include "fake_workspace.h"
#include "workspace/dialog_request.h"
#include "workspace/home_screen_state.h"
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

// A shell with its fakes; started by hand.
struct Shell {
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<HomeScreenState> state;

    Shell()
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
        Shell shell;
        shell.backend->syncGate.closed = true;
        shell.state->start();
        QCOMPARE(shell.state->profile().displayName, QStringLiteral("데모 사용자"));
        settle();
        QCOMPARE(shell.backend->calls, (QStringList{"profile", "sync", "device"}));
        QVERIFY(shell.state->loading());

        shell.backend->syncGate.release();
        settle();
        QCOMPARE(shell.backend->calls, QStringList({"profile", "sync", "device"}) + sixLoads);
        QVERIFY(!shell.state->loading());
        QVERIFY(!shell.state->deviceLoading());
        QCOMPARE(shell.state->recordings().size(), 2);
        QCOMPARE(shell.state->shareLinkCount(), 7);
        QCOMPARE(shell.state->aiNoteCount(), 4);
        QCOMPARE(shell.state->storageQuota()->usedBytes, 1572864);
        QCOMPARE(shell.state->billingStatus()->status, QStringLiteral("inactive"));
        QCOMPARE(shell.state->device()->productName, QStringLiteral("AI Quillon"));
        // The profile row wins over the user's metadata once it arrives.
        QCOMPARE(shell.state->profile().displayName, QStringLiteral("행 이름"));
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
        Shell shell;
        shell.backend->fail = failing;
        shell.backend->recordingsGate.closed = true;
        QSignalSpy loadingChanges(shell.state.get(), &HomeScreenState::loadingChanged);
        shell.state->start();
        settle();
        // The other loads are in; the recordings are not: the list is empty, no longer loading.
        QVERIFY(!shell.state->loading());
        QVERIFY(shell.state->recordings().isEmpty());
        QCOMPARE(loadingChanges.size(), 1);

        shell.backend->recordingsGate.release();
        settle();
        QCOMPARE(shell.state->recordings().size(), failing.isEmpty() ? 2 : 0);
        // Later cycles never show loading again.
        shell.clock->advance(15s);
        QVERIFY(!shell.state->loading());
        QCOMPARE(loadingChanges.size(), 1);
    }

    void failedLoadsKeepTheLastValues()
    {
        Shell shell;
        shell.start();
        shell.backend->fail = sixLoads + QStringList{"profile", "device"};
        shell.backend->recordings.clear();
        shell.backend->shareLinks = 0;
        shell.backend->quota = StorageQuota{1, 1};
        shell.backend->device.reset();
        shell.clock->advance(15s);
        QCOMPARE(shell.state->recordings().size(), 2);
        QCOMPARE(shell.state->shareLinkCount(), 7);
        QCOMPARE(shell.state->storageQuota()->usedBytes, 1572864);
        QVERIFY(shell.state->device().has_value());
        QCOMPARE(shell.state->profile().displayName, QStringLiteral("행 이름"));
    }

    void aFailedFirstDeviceLoadStillEndsDeviceLoading()
    {
        Shell shell;
        shell.backend->fail = {"device"};
        shell.start();
        QVERIFY(!shell.state->deviceLoading());
        QVERIFY(!shell.state->device().has_value());
    }

    void refreshesEveryFifteenSecondsWithoutMembershipSync()
    {
        Shell shell;
        shell.start();
        QCOMPARE(shell.clock->running(HomeScreenState::refreshInterval), 1);
        shell.clock->advance(14999ms);
        QVERIFY(shell.backend->calls.isEmpty());
        shell.clock->advance(1ms);
        QCOMPARE(shell.backend->calls, QStringList{"profile"} + sixLoads + QStringList{"device"});

        // What changed in the cloud meanwhile shows without a click.
        shell.backend->recordings.append(makeRecording("r3", "새 녹음.wav", at(2025, 3, 14, 8)));
        shell.clock->advance(15s);
        QCOMPARE(shell.state->recordings().size(), 3);
    }

    void aRefreshThatFindsNothingNewAnnouncesNothing()
    {
        Shell shell;
        shell.start();
        QSignalSpy recordingChanges(shell.state.get(), &HomeScreenState::recordingsChanged);
        QSignalSpy accountChanges(shell.state.get(), &HomeScreenState::accountChanged);
        shell.clock->advance(45s);
        QCOMPARE(recordingChanges.size(), 0);
        QCOMPARE(accountChanges.size(), 0);
    }

    void returningToTheForegroundReloadsWithMembershipSync()
    {
        engine::Lifecycle lifecycle;
        app_host::install(nullptr, &lifecycle);
        Shell shell;
        shell.start();
        emit lifecycle.resumed();
        settle();
        app_host::install(nullptr, nullptr);
        QCOMPARE(shell.backend->calls, QStringList({"profile", "sync", "device"}) + sixLoads);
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
        Shell shell;
        shell.start();
        QSignalSpy sectionChanges(shell.state.get(), &HomeScreenState::sectionChanged);
        shell.state->selectSection(section);
        settle();
        QCOMPARE(shell.state->section(), section);
        QCOMPARE(sectionChanges.size(), section == WorkspaceSection::recordings ? 0 : 1);
        QCOMPARE(shell.backend->calls, sixLoads);
    }

    void aShareRequestSwitchesToTheShareLinksWithoutLoading()
    {
        Shell shell;
        shell.start();
        shell.state->selectSection(WorkspaceSection::aiNotes);
        settle();
        shell.backend->calls.clear();
        ShareTarget target;
        target.sourceId = QStringLiteral("r1");
        target.title = QStringLiteral("회의");
        shell.state->openShareFor(target);
        QCOMPARE(shell.state->section(), WorkspaceSection::shares);
        QCOMPARE(shell.state->pendingShareTarget(), std::optional(target));
        settle();
        QVERIFY(shell.backend->calls.isEmpty());
        // The target stays for the next visit of the section.
        shell.state->selectSection(WorkspaceSection::recordings);
        shell.state->selectSection(WorkspaceSection::shares);
        QCOMPARE(shell.state->pendingShareTarget(), std::optional(target));
    }

    void pagesReportTheirCounts()
    {
        Shell shell;
        shell.start();
        QSignalSpy accountChanges(shell.state.get(), &HomeScreenState::accountChanged);
        shell.state->onShareLinkCountChanged(3);
        shell.state->onAiNoteCountChanged(9);
        QCOMPARE(shell.state->shareLinkCount(), 3);
        QCOMPARE(shell.state->aiNoteCount(), 9);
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
        Shell shell;
        const auto apply = [&] {
            if (change == QStringLiteral("billing active"))
                shell.backend->billing.status = QStringLiteral("active");
            else if (change == QStringLiteral("billing trialing"))
                shell.backend->billing.status = QStringLiteral("trialing");
            else if (change == QStringLiteral("membership active"))
                shell.backend->usage.hasActiveMembership = true;
            else if (change == QStringLiteral("unlimited"))
                shell.backend->usage.unlimited = true;
        };
        if (fromTheStart)
            apply();
        shell.start();
        if (!fromTheStart)
            apply();

        shell.state->startMembershipPolling();
        QVERIFY(shell.state->polling());
        shell.clock->advance(120s);
        QCOMPARE(shell.syncs(), ticks);
        QVERIFY(!shell.state->polling());
        QCOMPARE(shell.clock->running(HomeScreenState::pollInterval), 0);
    }

    void aBusyTickMakesLaterTicksSkipWithoutCounting()
    {
        Shell shell;
        shell.start();
        shell.backend->syncGate.closed = true;
        QSignalSpy busyChanges(shell.state.get(), &HomeScreenState::pollBusyChanged);
        shell.state->startMembershipPolling();
        settle();
        QVERIFY(shell.state->pollBusy());
        // Five timer ticks fall on the busy first one.
        shell.clock->advance(10s);
        QCOMPARE(shell.syncs(), 1);
        QCOMPARE(shell.backend->syncGate.waiting(), 1);

        shell.backend->syncGate.release();
        settle();
        QVERIFY(!shell.state->pollBusy());
        QCOMPARE(busyChanges.size(), 2);
        shell.clock->advance(120s);
        QCOMPARE(shell.syncs(), 24);
        QVERIFY(!shell.state->polling());
    }

    void aSecondPaymentReturnRestartsThePollAtZero()
    {
        Shell shell;
        shell.start();
        CallbackRouter::notifyPaymentReturn();
        settle();
        QCOMPARE(shell.syncs(), 1);
        shell.clock->advance(20s);
        QCOMPARE(shell.syncs(), 11);

        CallbackRouter::notifyPaymentReturn();
        settle();
        QCOMPARE(shell.syncs(), 12);
        QCOMPARE(shell.clock->running(HomeScreenState::pollInterval), 1);
        shell.clock->advance(120s);
        // The restarted run counted 24 ticks of its own.
        QCOMPARE(shell.syncs(), 11 + 24);
        QVERIFY(!shell.state->polling());
    }

    void thePageGoingAwayEndsTimersPollAndSubscription()
    {
        Shell shell;
        shell.start();
        shell.state->startMembershipPolling();
        shell.backend->recordingsGate.closed = true;
        shell.clock->advance(2s);
        QCOMPARE(shell.backend->recordingsGate.waiting(), 1);
        shell.state.reset();
        shell.backend->calls.clear();

        // A load in flight finds the page gone and changes nothing.
        shell.backend->recordingsGate.release();
        CallbackRouter::notifyPaymentReturn();
        shell.clock->advance(60s);
        QVERIFY(shell.backend->calls.isEmpty());
        QCOMPARE(shell.clock->running(HomeScreenState::refreshInterval), 0);
        QCOMPARE(shell.clock->running(HomeScreenState::pollInterval), 0);
    }

    void loadsInFlightKeepTheirBackendWhenEverythingElseLetsGo()
    {
        std::weak_ptr<FakeBackend> backend;
        {
            Shell shell;
            backend = shell.backend;
            shell.state->start();
            shell.state->selectSection(WorkspaceSection::shares);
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
        Shell shell;
        shell.start();
        shell.backend->billing.plan = QStringLiteral("monthly");
        if (billingFails)
            shell.backend->fail = {"billing"};
        QPointer<DialogRequest> request;
        connect(shell.state.get(), &HomeScreenState::membershipDialogRequested, this,
                [&](DialogRequest *r) { request = r; });
        shell.state->openMembership();
        settle();
        QVERIFY(request);
        // The dialog opened with the billing status read just before it.
        QCOMPARE(shell.state->billingStatus()->plan, billingFails ? QStringLiteral("none") : QStringLiteral("monthly"));
        QCOMPARE(shell.backend->calls, QStringList{"billing"});
        QVERIFY(!shell.state->polling());

        // Closed with nothing bought: the poll starts anyway.
        request->answer();
        settle();
        QVERIFY(shell.state->polling());
        QCOMPARE(shell.syncs(), 1);
    }

    void oneMembershipDialogAtATime()
    {
        Shell shell;
        shell.start();
        shell.backend->billingGate.closed = true;
        QList<QPointer<DialogRequest>> requests;
        connect(shell.state.get(), &HomeScreenState::membershipDialogRequested, this,
                [&](DialogRequest *r) { requests << r; });

        // A double click while the billing status is still on its way.
        shell.state->requestMembership();
        shell.state->requestMembership();
        settle();
        QCOMPARE(shell.backend->billingGate.waiting(), 1);
        shell.backend->billingGate.release();
        settle();
        QCOMPARE(requests.size(), 1);
        // Another opener while the dialog is open.
        shell.state->requestMembership();
        settle();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(shell.backend->count("billing"), 1);

        requests[0]->answer();
        settle();
        QCOMPARE(shell.clock->running(HomeScreenState::pollInterval), 1);
        QCOMPARE(shell.syncs(), 1);
        shell.clock->advance(HomeScreenState::pollInterval);
        QCOMPARE(shell.syncs(), 2);

        // Closed, it opens again.
        shell.state->requestMembership();
        settle();
        QCOMPARE(requests.size(), 2);
        requests[1]->answer();
        settle();
        QCOMPARE(shell.clock->running(HomeScreenState::pollInterval), 1);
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
        Shell shell;
        shell.start();
        QPointer<DialogRequest> request;
        connect(shell.state.get(), &HomeScreenState::recordingDeletionConfirmationRequested, this,
                [&](DialogRequest *r) { request = r; });
        shell.state->deleteRecordingById(QStringLiteral("r2"));
        QVERIFY(request);
        QCOMPARE(request->title(), QStringLiteral("클라우드 녹음 삭제"));
        QCOMPARE(request->message(),
                 QStringLiteral("메모 녹음을 삭제할까요?\n삭제하면 데스크톱 클라우드 목록에서 사라집니다."));
        settle();
        QVERIFY(shell.backend->calls.isEmpty());

        request->answer(answer);
        settle();
        QCOMPARE(shell.backend->calls, deletes ? QStringList{"delete"} + sixLoads : QStringList());
        QCOMPARE(shell.state->recordings().size(), deletes ? 1 : 2);
    }

    void aFailedDeletionShowsItsMessageWithoutTheExceptionPrefix()
    {
        Shell shell;
        shell.start();
        shell.backend->fail = {"delete"};
        QPointer<DialogRequest> failure;
        connect(shell.state.get(), &HomeScreenState::recordingDeletionConfirmationRequested, this,
                [](DialogRequest *r) { r->answer(true); });
        connect(shell.state.get(), &HomeScreenState::recordingDeletionFailed, this,
                [&](DialogRequest *r) { failure = r; });
        bool finished = false;
        markWhenDone(shell.state->deleteRecording(shell.state->recordings().first()), &finished);
        settle();
        QVERIFY(failure);
        QCOMPARE(failure->title(), QStringLiteral("삭제 실패"));
        QCOMPARE(failure->message(), QStringLiteral("delete failed"));
        // No reload after a failure; the flow ends once the dialog is closed.
        QCOMPARE(shell.backend->calls, QStringList{"delete"});
        QVERIFY(!finished);
        failure->answer();
        settle();
        QVERIFY(finished);
        QCOMPARE(shell.state->recordings().size(), 2);
    }

    void theSavedProfileShowsAtOnceThenTheReloadedOne()
    {
        Shell shell;
        shell.start();
        shell.backend->current = supabase::User(supabase::Json{{"id", "user-1"}, {"email", "new@corvanta.test"}});
        shell.backend->profileRow = supabase::Json{{"display_name", "다시 읽은 이름"}};
        connect(shell.state.get(), &HomeScreenState::profileEditorRequested, this, [](DialogRequest *r) {
            r->answer(QVariantMap{{"displayName", "저장한 이름"}, {"signInLabel", "Email 로그인"}, {"avatarUrl", QVariant()}});
        });
        shell.state->openProfileEditor();
        // Answers arrive on the next turn: the saved profile first, then the reloaded one.
        QCoreApplication::processEvents();
        QCOMPARE(shell.state->profile().displayName, QStringLiteral("저장한 이름"));
        QVERIFY(!shell.state->profile().avatarUrl.has_value());
        settle();
        QCOMPARE(shell.state->profile().displayName, QStringLiteral("다시 읽은 이름"));
        QCOMPARE(QString::fromStdString(shell.state->user()->email()), QStringLiteral("new@corvanta.test"));
    }

    void aCancelledProfileEditorChangesNothing()
    {
        Shell shell;
        shell.start();
        connect(shell.state.get(), &HomeScreenState::profileEditorRequested, this, [](DialogRequest *r) { r->answer(); });
        shell.state->openProfileEditor();
        settle();
        QCOMPARE(shell.state->profile().displayName, QStringLiteral("행 이름"));
        QVERIFY(shell.backend->calls.isEmpty());
    }

    void aDialogLeftOpenWhenThePageGoesEndsQuietly()
    {
        Shell shell;
        shell.start();
        QPointer<DialogRequest> request;
        connect(shell.state.get(), &HomeScreenState::recordingDeletionConfirmationRequested, this,
                [&](DialogRequest *r) { request = r; });
        shell.state->deleteRecordingById(QStringLiteral("r1"));
        QVERIFY(request);
        shell.state.reset();
        QVERIFY(!request);
        settle();
        QVERIFY(shell.backend->calls.isEmpty());
    }
};

QTEST_MAIN(TestHomeScreenState)
#include "test_home_screen_state.moc"
