// The share links page's state over a scripted cloud, a recording clipboard and a real home
// screen: loading, selection, creating, sharing again, stopping, deleting, copying, the busy
// guard, the notices, what the home screen is told, and the handed-over item across the home
// screen's rebuilds.
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "await.h"
#include "fake_share_links.h"
#include "fake_workspace.h"
#include "workspace/home_screen/home_screen_state.h"
#include "ui/row_list_model.h"
#include "workspace/shares/share_links_screen_state.h"
#include "workspace/shares/share_rules.h"
#include "workspace_fixtures.h"

using namespace std::chrono_literals;
using fake_share_links::DialogAnswerer;
using fake_share_links::FakeClipboard;
using fake_share_links::FakeShareLinksBackend;
using fake_share_links::makeLink;
using fake_share_links::makeTarget;
using fake_workspace::FakeBackend;
using fake_workspace::FakeClock;
using fake_workspace::settle;

namespace {

constexpr auto recording = DesktopShareSourceType::recording;
constexpr auto aiNote = DesktopShareSourceType::aiNote;
constexpr auto summary = DesktopShareScope::summary;
constexpr auto transcriptSummary = DesktopShareScope::transcriptSummary;
constexpr auto full = DesktopShareScope::full;
const QString retryLater = QStringLiteral("잠시 후 다시 시도해 주세요.");

} // namespace

Q_DECLARE_METATYPE(DesktopShareScope)

class TestShareLinksScreen : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeBackend> workspace;
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<FakeShareLinksBackend> cloud;
    std::shared_ptr<FakeClipboard> clipboard;
    std::unique_ptr<HomeScreenState> home;
    std::unique_ptr<ShareLinksScreenState> page;
    std::unique_ptr<DialogAnswerer> dialogs;
    // Every link count the sidebar has shown, in order; the home screen's own loads give 99.
    QList<int> counts;

    QDateTime now() const { return clock->now(); }

    ShareTarget targetForLinkOf(const QString &id) const { return targetForLink(listed(id)); }

    // An active link (l1, newest), an expired one (l2) and a revoked voice link (l3).
    void storeThreeLinks()
    {
        cloud->stored = {
            makeLink("l1", recording, transcriptSummary, "active", now().addDays(3), now().addDays(-1), "주간 회의"),
            makeLink("l2", aiNote, summary, "active", now().addSecs(-60), now().addDays(-8), "고객 요구 정리"),
            makeLink("l3", recording, full, "revoked", std::nullopt, now().addDays(-16), "마케팅 계획"),
        };
    }

    // The shares section as the home screen opens it, with `handed` shared from elsewhere first.
    void open(std::optional<ShareTarget> handed = std::nullopt)
    {
        if (handed)
            home->openShareFor(*handed);
        page = std::make_unique<ShareLinksScreenState>(cloud, clipboard);
        connect(page.get(), &ShareLinksScreenState::noticeRequested, dialogs.get(), &DialogAnswerer::onNotice);
        connect(page.get(), &ShareLinksScreenState::deleteConfirmationRequested, dialogs.get(),
                &DialogAnswerer::onConfirmation);
        page->setHomeScreen(home.get());
        page->start();
        settle();
    }

    ShareLink listed(const QString &id) const
    {
        for (const ShareLink &link : page->links()) {
            if (link.id == id)
                return link;
        }
        return {};
    }

    QStringList linkIds() const
    {
        QStringList ids;
        for (const ShareLink &link : page->links())
            ids << link.id;
        return ids;
    }

    QString selectedId() const
    {
        const auto link = page->selectedLink();
        return link ? link->id : QString();
    }

    // The notices shown so far as "title / message".
    QStringList noticeTexts() const
    {
        QStringList texts;
        for (const auto &notice : dialogs->notices)
            texts << notice.title + QStringLiteral(" / ") + notice.message;
        return texts;
    }

private slots:
    void init()
    {
        workspace = std::make_shared<FakeBackend>();
        clock = std::make_shared<FakeClock>(at(2025, 3, 14, 9));
        cloud = std::make_shared<FakeShareLinksBackend>();
        clipboard = std::make_shared<FakeClipboard>();
        dialogs = std::make_unique<DialogAnswerer>();
        workspace->shareLinks = 99;
        home = std::make_unique<HomeScreenState>(workspace, clock);
        home->setPageUser({{"id", "user-1"}, {"email", "demo@corvanta.test"}});
        counts.clear();
        connect(home.get(), &HomeScreenState::accountChanged, this, [this] {
            if (counts.isEmpty() || counts.last() != home->shareLinkCount())
                counts << home->shareLinkCount();
        });
        home->start();
        settle();
        counts = {home->shareLinkCount()};
    }

    void cleanup()
    {
        page.reset();
        home.reset();
        settle();
    }

    void startTakesTheHandedItemAndItsFirstScope_data()
    {
        QTest::addColumn<int>("handed"); // 0 none, 1 note, 2 recording with AI, 3 voice only
        QTest::addColumn<DesktopShareScope>("scope");
        QTest::newRow("nothing handed") << 0 << summary;
        QTest::newRow("AI note") << 1 << full;
        QTest::newRow("recording with AI") << 2 << transcriptSummary;
        QTest::newRow("voice-only recording") << 3 << full;
    }
    void startTakesTheHandedItemAndItsFirstScope()
    {
        QFETCH(int, handed);
        QFETCH(DesktopShareScope, scope);
        storeThreeLinks();
        const QList<std::optional<ShareTarget>> targets{std::nullopt, makeTarget(aiNote, "n1", true),
                                                         makeTarget(recording, "r1", true),
                                                         makeTarget(recording, "r1", false)};
        open(targets[handed]);

        QCOMPARE(page->scope(), scope);
        QCOMPARE(page->expiry(), DesktopShareExpiry::sevenDays);
        QCOMPARE(page->pendingTarget(), targets[handed]);
        QVERIFY(!page->loading());
        QCOMPARE(linkIds(), (QStringList{"l1", "l2", "l3"}));
        // Without a waiting item the first link is shown; with one, nothing is.
        QCOMPARE(selectedId(), handed ? QString() : QStringLiteral("l1"));
        QCOMPARE(page->hasShownLink(), handed == 0);
        QCOMPARE(page->hasPendingTarget(), handed != 0);
        QCOMPARE(counts, (QList<int>{99, 3}));
    }

    void listHintsWhileLoadingAndWhenEmpty()
    {
        cloud->listGate.closed = true;
        open();
        QVERIFY(page->loading());
        QCOMPARE(page->listHint(), QStringLiteral("공유 링크를 불러오는 중입니다."));
        cloud->listGate.release();
        settle();
        QVERIFY(!page->loading());
        QCOMPARE(page->listHint(), QStringLiteral("아직 생성된 공유 링크가 없습니다."));
        QVERIFY(!page->hasShownLink());
        QVERIFY(!page->hasPendingTarget());
        QCOMPARE(counts, (QList<int>{99, 0}));
    }

    void aFailedLoadShowsNothingAndEndsLoading()
    {
        storeThreeLinks();
        cloud->fail << "list";
        open();
        QVERIFY(!page->loading());
        QVERIFY(page->links().isEmpty());
        QCOMPARE(page->listHint(), QStringLiteral("아직 생성된 공유 링크가 없습니다."));
        QVERIFY(dialogs->notices.isEmpty());
        // The home screen keeps the count of its own load.
        QCOMPARE(counts, QList<int>{99});
    }

    void rowsAndDetailReadAsTheLinksSay()
    {
        storeThreeLinks();
        cloud->stored[0].expiresAt = at(2025, 3, 17, 8, 5);
        cloud->stored[0].createdAt = at(2025, 3, 7, 9, 5);
        open();
        RowListModel *rows = page->linkRows();
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(rows->value(0, "title").toString(), QStringLiteral("주간 회의"));
        QCOMPARE(rows->value(0, "subtitle").toString(), QStringLiteral("녹음 · 전사+요약 · 공유 중"));
        QCOMPARE(rows->value(1, "subtitle").toString(), QStringLiteral("AI 노트 · 요약만 · 만료됨"));
        QCOMPARE(rows->value(2, "subtitle").toString(), QStringLiteral("녹음 · 음성 · 중지됨"));
        QCOMPARE(rows->value(0, "selected").toBool(), true);
        QCOMPARE(rows->value(1, "selected").toBool(), false);

        QCOMPARE(page->shownLinkTitle(), QStringLiteral("주간 회의"));
        QCOMPARE(page->shownLinkStatus(), QStringLiteral("공유 중"));
        QCOMPARE(page->shownLinkInfo(), (QStringList{"대상: 녹음", "공개 범위: 전사+요약", "생성일: 2025.03.07 09:05",
                                                     "만료일: 2025.03.17 08:05"}));
        QCOMPARE(page->shownLinkAddress(), QStringLiteral("https://share.test/s/l1"));
        QVERIFY(page->shownLinkActive());

        page->selectLinkById("l3");
        QCOMPARE(page->shownLinkInfo().at(1), QStringLiteral("공개 범위: 음성"));
        QCOMPARE(page->shownLinkInfo().at(3), QStringLiteral("만료일: 무기한"));
        QVERIFY(!page->shownLinkActive());
    }

    void selectingAnActiveLinkDropsTheWaitingItem()
    {
        storeThreeLinks();
        open();
        page->selectLinkById("l3");
        QVERIFY(page->hasPendingTarget());
        page->selectLinkById("l1");
        QCOMPARE(selectedId(), QStringLiteral("l1"));
        QVERIFY(!page->hasPendingTarget());
    }

    void selectingAnInactiveLinkOffersANewLinkForItsItem()
    {
        storeThreeLinks();
        open();
        page->selectLinkById("l2"); // expired note, summary
        QCOMPARE(selectedId(), QStringLiteral("l2"));
        QCOMPARE(page->pendingTarget(), std::optional(targetForLinkOf("l2")));
        QCOMPARE(page->scope(), summary);
        QCOMPARE(page->pendingInfo(), (QStringList{"대상: AI 노트", "공개 범위: 요약만", "만료일: 7일", "AI 노트 · 요약만"}));
        QCOMPARE(page->scopeChips().size(), 3);

        // A revoked voice link offers only its own scope, as "음성".
        page->selectLinkById("l3");
        QCOMPARE(page->scope(), full);
        const QVariantList chips = page->scopeChips();
        QCOMPARE(chips.size(), 1);
        QCOMPARE(chips[0].toMap().value("label").toString(), QStringLiteral("음성"));
        QCOMPARE(chips[0].toMap().value("selected").toBool(), true);
        QCOMPARE(page->pendingInfo().at(1), QStringLiteral("공개 범위: 음성"));
    }

    void chipsChangeTheChoicesAndIgnoreUnknownValues()
    {
        open(makeTarget(recording, "r1", true));
        page->chooseScope(int(summary));
        page->chooseExpiry(int(DesktopShareExpiry::unlimited));
        page->chooseScope(7);
        page->chooseExpiry(-1);
        QCOMPARE(page->scope(), summary);
        QCOMPARE(page->expiry(), DesktopShareExpiry::unlimited);
        QStringList labels;
        for (const QVariant &chip : page->expiryChips())
            labels << chip.toMap().value("label").toString() + (chip.toMap().value("selected").toBool() ? "*" : "");
        QCOMPARE(labels, (QStringList{"24시간", "7일", "30일", "무기한*"}));
        QCOMPARE(page->pendingInfo().at(2), QStringLiteral("만료일: 무기한"));
    }

    void createCopiesInsertsReportsAndTellsTheUser()
    {
        storeThreeLinks();
        const ShareTarget handed = makeTarget(recording, "r1", true);
        open(handed);
        page->chooseExpiry(int(DesktopShareExpiry::thirtyDays));
        const int homeListsBefore = workspace->count("shares");
        dialogs->holdNotices = true;

        page->requestCreate();
        QVERIFY(page->busy());
        QCOMPARE(page->createButtonText(), QStringLiteral("공유 링크 생성 중"));
        settle();

        QCOMPARE(cloud->creations.size(), 1);
        QCOMPARE(cloud->creations[0].target, handed);
        QCOMPARE(cloud->creations[0].scope, transcriptSummary);
        QCOMPARE(cloud->creations[0].expiresAt, std::optional(now().addDays(30)));
        QCOMPARE(clipboard->texts, QStringList{"https://share.test/s/new-1"});
        QCOMPARE(linkIds(), (QStringList{"new-1", "l1", "l2", "l3"}));
        // Reported, then reloaded by the home screen.
        QCOMPARE(counts, (QList<int>{99, 3, 4, 99}));
        QCOMPARE(workspace->count("shares"), homeListsBefore + 1);
        QCOMPARE(noticeTexts(), QStringList{"공유 링크를 만들었습니다. / 링크를 클립보드에 복사했습니다."});

        // The count report redraws the home screen, which hands its item over again: the new link
        // stays at the top and the item waits once more.
        QCOMPARE(page->pendingTarget(), std::optional(handed));
        QVERIFY(!page->selectedLinkId());
        QVERIFY(!page->hasShownLink());

        // Busy until the notice is closed.
        QVERIFY(page->busy());
        dialogs->closeHeld();
        settle();
        QVERIFY(!page->busy());
        QCOMPARE(page->createButtonText(), QStringLiteral("공유 링크 만들기"));
    }

    void createForAnItemChosenOnThePageKeepsTheNewLinkShown()
    {
        storeThreeLinks();
        open();
        page->selectLinkById("l2");
        page->chooseExpiry(int(DesktopShareExpiry::unlimited));
        await(page->createLink());
        settle();
        QCOMPARE(cloud->creations[0].target, targetForLinkOf("l2"));
        QCOMPARE(cloud->creations[0].scope, summary);
        // No expiry goes out as none, and reads "무기한".
        QCOMPARE(cloud->creations[0].expiresAt, std::optional<QDateTime>());
        QCOMPARE(selectedId(), QStringLiteral("new-1"));
        QVERIFY(!page->hasPendingTarget());
        QCOMPARE(page->shownLinkInfo().at(3), QStringLiteral("만료일: 무기한"));
        // A refresh of the home screen, which holds no item, changes nothing.
        clock->advance(15s);
        QCOMPARE(selectedId(), QStringLiteral("new-1"));
        QVERIFY(!page->hasPendingTarget());
    }

    void createFailuresShowTheirNoticeAndKeepTheList_data()
    {
        QTest::addColumn<bool>("cloudFails");
        QTest::addColumn<bool>("clipboardRefuses");
        QTest::newRow("cloud refuses") << true << false;
        QTest::newRow("clipboard refuses") << false << true;
    }
    void createFailuresShowTheirNoticeAndKeepTheList()
    {
        QFETCH(bool, cloudFails);
        QFETCH(bool, clipboardRefuses);
        storeThreeLinks();
        const ShareTarget handed = makeTarget(aiNote, "n1", true);
        open(handed);
        if (cloudFails)
            cloud->fail << "create";
        clipboard->refuse = clipboardRefuses;

        await(page->createLink());
        QCOMPARE(noticeTexts(), QStringList{"공유 링크를 만들지 못했습니다. / " + retryLater});
        QCOMPARE(linkIds(), (QStringList{"l1", "l2", "l3"}));
        QCOMPARE(page->pendingTarget(), std::optional(handed));
        QCOMPARE(counts, (QList<int>{99, 3}));
        QVERIFY(!page->busy());
    }

    void withoutAWaitingItemCreateDoesNothing()
    {
        storeThreeLinks();
        open();
        await(page->createLink());
        QVERIFY(cloud->creations.isEmpty());
        QVERIFY(dialogs->notices.isEmpty());
    }

    void busyKeepsASecondCreateOrReshareFromStarting()
    {
        storeThreeLinks();
        open(makeTarget(recording, "r1", true));
        cloud->createGate.closed = true;
        page->requestCreate();
        settle();
        page->requestCreate();
        page->reshareLinkById("l3");
        settle();
        QCOMPARE(cloud->creations.size(), 1);
        cloud->createGate.release();
        settle();
        QCOMPARE(cloud->creations.size(), 1);
        QVERIFY(!page->busy());
    }

    void reshareMakesAWeekLongLinkAndLeavesTheOldOne()
    {
        storeThreeLinks();
        open();
        page->selectLinkById("l3");
        page->chooseExpiry(int(DesktopShareExpiry::unlimited));
        const ShareLink old = listed("l3");
        const int homeListsBefore = workspace->count("shares");

        page->reshareLinkById("l3");
        settle();
        QCOMPARE(cloud->creations.size(), 1);
        QCOMPARE(cloud->creations[0].target, targetForLinkOf("l3"));
        QCOMPARE(cloud->creations[0].scope, full);
        QCOMPARE(cloud->creations[0].expiresAt, std::optional(now().addDays(7)));
        QCOMPARE(clipboard->texts, QStringList{"https://share.test/s/new-1"});
        QCOMPARE(linkIds(), (QStringList{"new-1", "l1", "l2", "l3"}));
        QCOMPARE(listed("l3"), old);
        QCOMPARE(selectedId(), QStringLiteral("new-1"));
        QVERIFY(!page->hasPendingTarget());
        // No count of its own: the home screen's reload brings it.
        QCOMPARE(counts, (QList<int>{99, 3, 99}));
        QCOMPARE(workspace->count("shares"), homeListsBefore + 1);
        QCOMPARE(noticeTexts(), QStringList{"다시 공유했습니다. / 새 링크를 클립보드에 복사했습니다."});
        QVERIFY(!page->busy());
    }

    void reshareFailureShowsItsNotice()
    {
        storeThreeLinks();
        open();
        cloud->fail << "create";
        page->reshareLinkById("l2");
        settle();
        QCOMPARE(noticeTexts(), QStringList{"다시 공유하지 못했습니다. / " + retryLater});
        QCOMPARE(linkIds(), (QStringList{"l1", "l2", "l3"}));
        QVERIFY(clipboard->texts.isEmpty());
        QVERIFY(!page->busy());
    }

    void revokeMarksTheLinkAndOffersItsItemAgain()
    {
        storeThreeLinks();
        open();
        const int homeListsBefore = workspace->count("shares");
        page->revokeLinkById("l1");
        settle();
        QCOMPARE(cloud->calls.count("revoke"), 1);
        ShareLink expected = cloud->stored[0];
        QCOMPARE(listed("l1"), expected);
        QCOMPARE(listed("l1").status, QStringLiteral("revoked"));
        QCOMPARE(linkIds(), (QStringList{"l1", "l2", "l3"}));
        QCOMPARE(selectedId(), QStringLiteral("l1"));
        QCOMPARE(page->shownLinkStatus(), QStringLiteral("중지됨"));
        QVERIFY(!page->shownLinkActive());
        QCOMPARE(page->pendingTarget(), std::optional(targetForLinkOf("l1")));
        QCOMPARE(page->scope(), transcriptSummary);
        QCOMPARE(workspace->count("shares"), homeListsBefore + 1);
        QVERIFY(dialogs->notices.isEmpty());
    }

    void revokeFailureShowsItsNoticeAndChangesNothing()
    {
        storeThreeLinks();
        open();
        cloud->fail << "revoke";
        const QList<ShareLink> before = page->links();
        page->revokeLinkById("l1");
        settle();
        QCOMPARE(noticeTexts(), QStringList{"공유를 중지하지 못했습니다. / " + retryLater});
        QCOMPARE(page->links(), before);
        QVERIFY(!page->hasPendingTarget());
    }

    void twoQuickRevokesEachApply()
    {
        storeThreeLinks();
        open();
        page->revokeLinkById("l1");
        page->revokeLinkById("l2");
        settle();
        QCOMPARE(cloud->calls.count("revoke"), 2);
        QCOMPARE(listed("l1").status, QStringLiteral("revoked"));
        QCOMPARE(listed("l2").status, QStringLiteral("revoked"));
        QCOMPARE(selectedId(), QStringLiteral("l2"));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::newRow("cancelled") << QVariant(false);
        QTest::newRow("closed outside") << QVariant();
    }
    void deleteAsksFirst()
    {
        QFETCH(QVariant, answer);
        storeThreeLinks();
        open();
        dialogs->confirm = answer;
        page->deleteLinkById("l2");
        settle();
        QCOMPARE(dialogs->confirmations.size(), 1);
        QCOMPARE(dialogs->confirmations[0].title, QStringLiteral("공유 링크 삭제"));
        QCOMPARE(dialogs->confirmations[0].message, QStringLiteral("고객 요구 정리 공유 링크를 삭제할까요?"));
        QVERIFY(!cloud->calls.contains("delete"));
        QCOMPARE(linkIds(), (QStringList{"l1", "l2", "l3"}));
    }

    void deleteRemovesSelectsTheFirstAndReports()
    {
        storeThreeLinks();
        open();
        page->selectLinkById("l2");
        const ShareTarget waiting = *page->pendingTarget();
        const int homeListsBefore = workspace->count("shares");
        page->deleteLinkById("l1");
        settle();
        QCOMPARE(cloud->calls.count("delete"), 1);
        QCOMPARE(linkIds(), (QStringList{"l2", "l3"}));
        QCOMPARE(selectedId(), QStringLiteral("l2"));
        QCOMPARE(page->pendingTarget(), std::optional(waiting));
        QCOMPARE(counts, (QList<int>{99, 3, 2, 99}));
        QCOMPARE(workspace->count("shares"), homeListsBefore + 1);
        QVERIFY(dialogs->notices.isEmpty());
    }

    void deletingTheLastLinkLeavesTheWaitingItemOrTheHint()
    {
        cloud->stored = {makeLink("l1", recording, summary, "active", std::nullopt, now())};
        open();
        page->deleteLinkById("l1");
        settle();
        QVERIFY(page->links().isEmpty());
        QVERIFY(!page->selectedLinkId());
        QVERIFY(!page->hasShownLink());
        QVERIFY(!page->hasPendingTarget());
        QCOMPARE(counts, (QList<int>{99, 1, 0, 99}));
    }

    void deleteFailureShowsItsNotice()
    {
        storeThreeLinks();
        open();
        cloud->fail << "delete";
        page->deleteLinkById("l1");
        settle();
        QCOMPARE(noticeTexts(), QStringList{"공유 링크를 삭제하지 못했습니다. / " + retryLater});
        QCOMPARE(linkIds(), (QStringList{"l1", "l2", "l3"}));
        QCOMPARE(counts, (QList<int>{99, 3}));
    }

    void copyPutsTheAddressOnTheClipboardAndSaysSo()
    {
        storeThreeLinks();
        open();
        page->copyLinkById("l1");
        settle();
        QCOMPARE(clipboard->texts, QStringList{"https://share.test/s/l1"});
        QCOMPARE(noticeTexts(), QStringList{"링크를 복사했습니다. / https://share.test/s/l1"});
    }

    void aRefusedCopySaysNothing()
    {
        storeThreeLinks();
        open();
        clipboard->refuse = true;
        page->copyLinkById("l1");
        settle();
        QVERIFY(dialogs->notices.isEmpty());
    }

    void actionsOnALinkNoLongerListedDoNothing()
    {
        storeThreeLinks();
        open();
        page->revokeLinkById("gone");
        page->deleteLinkById("gone");
        page->copyLinkById("gone");
        page->reshareLinkById("gone");
        page->selectLinkById("gone");
        settle();
        QCOMPARE(cloud->calls, QStringList{"list"});
        QVERIFY(dialogs->confirmations.isEmpty());
        QCOMPARE(selectedId(), QStringLiteral("l1"));
    }

    void theHandedItemComesBackWithEveryHomeScreenRebuild()
    {
        storeThreeLinks();
        const ShareTarget handed = makeTarget(recording, "r1", true);
        open(handed);
        page->chooseExpiry(int(DesktopShareExpiry::oneDay));
        page->selectLinkById("l1");
        QVERIFY(!page->hasPendingTarget());
        QCOMPARE(selectedId(), QStringLiteral("l1"));

        clock->advance(HomeScreenState::refreshInterval);
        QCOMPARE(page->pendingTarget(), std::optional(handed));
        QCOMPARE(page->scope(), transcriptSummary);
        QVERIFY(!page->selectedLinkId());
        QCOMPARE(page->expiry(), DesktopShareExpiry::oneDay);
    }

    void withoutAHandedItemSelectionsSurviveRebuilds()
    {
        storeThreeLinks();
        open();
        page->selectLinkById("l3");
        page->revokeLinkById("l1");
        settle();
        clock->advance(HomeScreenState::refreshInterval);
        QCOMPARE(selectedId(), QStringLiteral("l1"));
        QCOMPARE(page->pendingTarget(), std::optional(targetForLinkOf("l1")));
    }

    void handingOverTheSameSourceKeepsTheChoiceAnotherReplacesIt()
    {
        storeThreeLinks();
        open(makeTarget(recording, "r1", true));
        page->chooseScope(int(summary));
        page->chooseExpiry(int(DesktopShareExpiry::unlimited));

        home->openShareFor(makeTarget(recording, "r1", true, QStringLiteral("새 제목")));
        QCOMPARE(page->pendingTarget()->title, QStringLiteral("주간 회의"));
        QCOMPARE(page->scope(), summary);

        page->selectLinkById("l2");
        home->openShareFor(makeTarget(recording, "r2", false, QStringLiteral("음성 메모")));
        QCOMPARE(page->pendingTarget()->sourceId, QStringLiteral("r2"));
        QCOMPARE(page->scope(), full);
        QVERIFY(!page->selectedLinkId());
        QCOMPARE(page->expiry(), DesktopShareExpiry::unlimited);
    }

    void statusesTurnExpiredAsTimePasses()
    {
        cloud->stored = {makeLink("l1", recording, summary, "active", now().addSecs(10), now().addDays(-1))};
        open();
        QCOMPARE(page->shownLinkStatus(), QStringLiteral("공유 중"));
        QVERIFY(page->shownLinkActive());
        clock->advance(HomeScreenState::refreshInterval);
        QCOMPARE(page->shownLinkStatus(), QStringLiteral("만료됨"));
        QVERIFY(!page->shownLinkActive());
        QCOMPARE(page->linkRows()->value(0, "subtitle").toString(), QStringLiteral("녹음 · 요약만 · 만료됨"));
    }

    void aClosedPageIgnoresLateResults()
    {
        storeThreeLinks();
        open(makeTarget(recording, "r1", true));
        cloud->createGate.closed = true;
        page->requestCreate();
        settle();
        page.reset();
        cloud->createGate.release();
        settle();
        QVERIFY(dialogs->notices.isEmpty());
        QVERIFY(clipboard->texts.isEmpty());
        QCOMPARE(counts, (QList<int>{99, 3}));

        // Closed while its notice is open: the dialog goes with it.
        open(makeTarget(recording, "r1", true));
        dialogs->holdNotices = true;
        page->requestCreate();
        settle();
        QCOMPARE(dialogs->held.size(), 1);
        page.reset();
        settle();
        QVERIFY(!dialogs->held[0]);
    }

    void aLateListAfterClosingChangesNothing()
    {
        storeThreeLinks();
        cloud->listGate.closed = true;
        open();
        page.reset();
        cloud->listGate.release();
        settle();
        QCOMPARE(counts, QList<int>{99});
    }

};

QTEST_GUILESS_MAIN(TestShareLinksScreen)
#include "test_share_links_screen.moc"
