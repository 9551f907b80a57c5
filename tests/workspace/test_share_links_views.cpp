// The share links page as drawn beside the sidebar, over its state with a scripted cloud and
// clipboard: what each panel shows for a selected link of every status, a waiting item and
// no links, and the clicks that reach the state, the notice and the deletion dialog.
// Screenshots land in <build>/screenshots.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

#include "fake_share_links.h"
#include "drawn_order.h"
#include "fake_workspace.h"
#include "next_frame.h"
#include "screenshots.h"
#include "workspace/home_screen/home_screen_state.h"
#include "workspace/shares/share_links_screen_state.h"
#include "workspace_fixtures.h"
#include "view_stage.h"

using fake_share_links::FakeClipboard;
using fake_share_links::FakeShareLinksBackend;
using fake_share_links::makeLink;
using fake_share_links::makeTarget;
using fake_workspace::FakeBackend;
using fake_workspace::FakeClock;
using fake_workspace::settle;

class TestShareLinksViews : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::shared_ptr<FakeBackend> workspace;
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<FakeShareLinksBackend> cloud;
    std::shared_ptr<FakeClipboard> clipboard;
    std::unique_ptr<HomeScreenState> home;
    std::unique_ptr<ShareLinksScreenState> page;
    std::unique_ptr<QQuickItem> root;

    QDateTime now() const { return clock->now(); }

    void storeLinks()
    {
        cloud->stored = {
            makeLink("l1", DesktopShareSourceType::recording, DesktopShareScope::transcriptSummary, "active",
                     at(2025, 3, 21, 11, 20), at(2025, 3, 13, 11, 20), "주간 제품 회의"),
            makeLink("l2", DesktopShareSourceType::aiNote, DesktopShareScope::full, "active", std::nullopt,
                     at(2025, 3, 13, 21, 30), "고객 요구 정리"),
            makeLink("l3", DesktopShareSourceType::recording, DesktopShareScope::transcriptSummary, "active",
                     at(2025, 3, 13, 10, 10), at(2025, 3, 6, 10, 10), "디자인 리뷰"),
            makeLink("l4", DesktopShareSourceType::recording, DesktopShareScope::full, "revoked",
                     at(2025, 3, 28, 9, 0), at(2025, 2, 26, 9, 0), "마케팅 계획 회의"),
        };
        workspace->shareLinks = int(cloud->stored.size());
    }

    // The sidebar and the shares section on the canvas, the home screen first handed `handed`.
    void show(std::optional<ShareTarget> handed = std::nullopt)
    {
        home = std::make_unique<HomeScreenState>(workspace, clock);
        home->setPageUser({{"id", "user-1"}, {"email", "demo@corvanta.test"}});
        home->start();
        if (handed)
            home->openShareFor(*handed);
        else
            home->selectSection(WorkspaceSection::shares);
        settle();
        page = std::make_unique<ShareLinksScreenState>(cloud, clipboard);
        page->setHomeScreen(home.get());
        page->start();
        settle();

        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport Corvanta.App\n"
                          "Item { width: 1450; height: 890\n"
                          "  property alias homeScreen: sidebar.homeScreen\n"
                          "  property alias pageState: body.pageState\n"
                          "  WorkspaceSidebar { id: sidebar; width: 260; height: parent.height; cornerRadius: 10 }\n"
                          "  ShareLinksBody { id: body; x: 260; width: 1190; height: parent.height; cornerRadius: 10 }\n"
                          "}",
                          QUrl(QStringLiteral("qrc:/share_links_views_test.qml")));
        QObject *created = component.beginCreate(engine->rootContext());
        QVERIFY2(created, qPrintable(component.errorString()));
        root.reset(qobject_cast<QQuickItem *>(created));
        root->setProperty("homeScreen", QVariant::fromValue(home.get()));
        root->setProperty("pageState", QVariant::fromValue(page.get()));
        root->setParentItem(window->contentItem());
        component.completeCreate();
        QTest::qWait(50);
    }

    // The first visible item of that name in the window (dialogs included), or nullptr.
    QQuickItem *find(const QString &name, QQuickItem *from = nullptr) const
    {
        QList<QQuickItem *> pending{from ? from : window->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (item->objectName() == name && item->isVisible())
                return item;
            pending << item->childItems();
        }
        return nullptr;
    }

    // Every visible item of that name, in drawn order.
    QList<QQuickItem *> findAll(const QString &name) const
    {
        QList<QQuickItem *> found;
        QList<QQuickItem *> pending{window->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (!item->isVisible())
                continue;
            if (item->objectName() == name)
                found << item;
            pending << item->childItems();
        }
        sortInDrawnOrder(found);
        return found;
    }

    QStringList textsOf(const QString &name, const char *property = "text") const
    {
        QStringList texts;
        for (QQuickItem *item : findAll(name))
            texts << item->property(property).toString();
        return texts;
    }

    bool shown(const QString &name) const { return find(name) != nullptr; }

    // Until a frame is drawn: positioners place their items anew before it.
    void nextFrame() { QVERIFY(waitForNextFrame(window.get())); }

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        nextFrame();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle();
    }

    // The list row whose title reads `title`.
    QQuickItem *row(const QString &title) const
    {
        for (QQuickItem *tile : findAll(QStringLiteral("shareLinkTile"))) {
            if (tile->property("title").toString() == title)
                return tile;
        }
        return nullptr;
    }

    void snapshot(const QString &name)
    {
        QTest::qWait(50);
        QVERIFY(saveScreenshot(window->grabWindow(), name));
    }

private slots:
    void initTestCase()
    {
        openViewStage(engine, window);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void init()
    {
        workspace = std::make_shared<FakeBackend>();
        workspace->recordings = {makeRecording("r1", "주간 회의.wav", at(2025, 3, 13, 10), 1572864, true)};
        clock = std::make_shared<FakeClock>(at(2025, 3, 14, 9));
        cloud = std::make_shared<FakeShareLinksBackend>();
        clipboard = std::make_shared<FakeClipboard>();
    }

    void cleanup()
    {
        root.reset();
        page.reset();
        home.reset();
        settle();
    }

    void cleanupTestCase()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
        engine.reset();
    }

    void aSelectedActiveLinkWithItsActions()
    {
        storeLinks();
        show();
        QCOMPARE(find("shareDetailTitle")->property("text").toString(), QStringLiteral("주간 제품 회의"));
        QCOMPARE(find("shareDetailStatus")->property("label").toString(), QStringLiteral("공유 중"));
        QCOMPARE(textsOf("shareInfoLine"),
                 (QStringList{"대상: 녹음", "공개 범위: 전사+요약", "생성일: 2025.03.13 11:20", "만료일: 2025.03.21 11:20",
                              "https://share.test/s/l1"}));
        QVERIFY(shown("shareCopyButton"));
        QVERIFY(shown("shareRevokeButton"));
        QVERIFY(!shown("shareReshareButton"));
        QVERIFY(shown("shareDeleteButton"));
        QVERIFY(shown("shareCreateHint"));
        QVERIFY(!find("shareCreateButton")->isEnabled());
        QCOMPARE(find("shareCreateButton")->property("text").toString(), QStringLiteral("공유 링크 만들기"));
        QCOMPARE(textsOf("shareTileSubtitle"), (QStringList{"녹음 · 전사+요약 · 공유 중", "AI 노트 · 전체 · 공유 중",
                                                            "녹음 · 전사+요약 · 만료됨", "녹음 · 음성 · 중지됨"}));
        snapshot(QStringLiteral("shares-link-selected.png"));

        click(find("shareCopyButton"));
        QCOMPARE(clipboard->texts, QStringList{"https://share.test/s/l1"});
        QTRY_VERIFY(shown("messageDialogTitle"));
        QCOMPARE(find("messageDialogTitle")->property("text").toString(), QStringLiteral("링크를 복사했습니다."));
        QCOMPARE(find("messageDialogMessage")->property("text").toString(), QStringLiteral("https://share.test/s/l1"));
        click(find("messageDialogConfirm"));
        QTRY_VERIFY(!shown("messageDialogTitle"));
    }

    void anExpiredAndARevokedLinkOfferSharingAgain()
    {
        storeLinks();
        show();
        click(row(QStringLiteral("디자인 리뷰")));
        QCOMPARE(find("shareDetailStatus")->property("label").toString(), QStringLiteral("만료됨"));
        QVERIFY(shown("shareReshareButton"));
        QVERIFY(!shown("shareCopyButton"));
        QVERIFY(!shown("shareRevokeButton"));
        // The create panel offers a new link for the same item, with the link's scope.
        QCOMPARE(textsOf("scopeChip"), (QStringList{"요약만", "전사+요약", "전체"}));
        QCOMPARE(textsOf("scopeChip", "selected"), (QStringList{"false", "true", "false"}));
        QVERIFY(find("shareCreateButton")->isEnabled());
        snapshot(QStringLiteral("shares-expired.png"));

        click(row(QStringLiteral("마케팅 계획 회의")));
        QCOMPARE(find("shareDetailStatus")->property("label").toString(), QStringLiteral("중지됨"));
        QCOMPARE(textsOf("scopeChip"), QStringList{"음성"});
        snapshot(QStringLiteral("shares-revoked.png"));

        click(find("shareReshareButton"));
        QCOMPARE(cloud->creations.size(), 1);
        QTRY_VERIFY(shown("messageDialogTitle"));
        QCOMPARE(find("messageDialogTitle")->property("text").toString(), QStringLiteral("다시 공유했습니다."));
        click(find("messageDialogConfirm"));
        QTRY_VERIFY(!page->busy());
        QCOMPARE(find("shareDetailTitle")->property("text").toString(), QStringLiteral("마케팅 계획 회의"));
        QCOMPARE(find("shareDetailStatus")->property("label").toString(), QStringLiteral("공유 중"));
    }

    void aHandedOverItemWaitsForItsLink()
    {
        storeLinks();
        show(makeTarget(DesktopShareSourceType::recording, "r1", true, QStringLiteral("주간 회의")));
        QVERIFY(shown("pendingShareCard"));
        QVERIFY(!shown("shareLinkDetail"));
        QCOMPARE(find("pendingShareTitle")->property("text").toString(), QStringLiteral("주간 회의"));
        QCOMPARE(find("pendingShareStatus")->property("label").toString(), QStringLiteral("생성 대기"));
        QCOMPARE(textsOf("shareInfoLine"),
                 (QStringList{"대상: 녹음", "공개 범위: 전사+요약", "만료일: 7일", "2025.03.13 10:00 · 1.5MB · AI 완료",
                              "오른쪽에서 공유 링크 만들기를 누르면 주소가 생성됩니다."}));
        QCOMPARE(textsOf("shareTargetTitle"), QStringList{"주간 회의"});
        QCOMPARE(textsOf("expiryChip"), (QStringList{"24시간", "7일", "30일", "무기한"}));
        for (const QString &selected : textsOf("shareLinkTile", "selected"))
            QCOMPARE(selected, QStringLiteral("false"));
        snapshot(QStringLiteral("shares-pending-target.png"));

        // Chips choose; the button creates and the notice holds the page busy until closed.
        click(findAll(QStringLiteral("scopeChip")).at(0));
        click(findAll(QStringLiteral("expiryChip")).at(3));
        QCOMPARE(page->scope(), DesktopShareScope::summary);
        QCOMPARE(page->expiry(), DesktopShareExpiry::unlimited);
        QCOMPARE(textsOf("shareInfoLine").at(2), QStringLiteral("만료일: 무기한"));
        // What the cloud's list answers once the link exists.
        workspace->shareLinks = 5;
        click(find("shareCreateButton"));
        QTRY_VERIFY(shown("messageDialogTitle"));
        QCOMPARE(find("messageDialogTitle")->property("text").toString(), QStringLiteral("공유 링크를 만들었습니다."));
        QCOMPARE(find("messageDialogMessage")->property("text").toString(), QStringLiteral("링크를 클립보드에 복사했습니다."));
        QCOMPARE(find("messageDialogConfirm")->property("cornerRadius").toReal(), 8.0);
        QCOMPARE(clipboard->texts, QStringList{"https://share.test/s/new-1"});
        QVERIFY(page->busy());
        snapshot(QStringLiteral("shares-created-notice.png"));
        click(find("messageDialogConfirm"));
        QTRY_VERIFY(!page->busy());
        QCOMPARE(textsOf("shareTileSubtitle").first(), QStringLiteral("녹음 · 요약만 · 공유 중"));
    }

    void deletingAsksInADialog()
    {
        storeLinks();
        show();
        click(find("shareDeleteButton"));
        QTRY_VERIFY(shown("messageDialogTitle"));
        QCOMPARE(find("messageDialogTitle")->property("text").toString(), QStringLiteral("공유 링크 삭제"));
        QCOMPARE(find("messageDialogMessage")->property("text").toString(),
                 QStringLiteral("주간 제품 회의 공유 링크를 삭제할까요?"));
        QCOMPARE(find("messageDialogCancel")->property("text").toString(), QStringLiteral("취소"));
        QCOMPARE(find("messageDialogConfirm")->property("text").toString(), QStringLiteral("삭제"));
        snapshot(QStringLiteral("shares-delete-dialog.png"));
        click(find("messageDialogConfirm"));
        QTRY_COMPARE(page->links().size(), 3);
        QCOMPARE(find("shareDetailTitle")->property("text").toString(), QStringLiteral("고객 요구 정리"));
        QCOMPARE(textsOf("shareInfoLine").at(3), QStringLiteral("만료일: 무기한"));
    }

    void noLinksAndNothingWaiting()
    {
        cloud->listGate.closed = true;
        show();
        QCOMPARE(find("shareListHint")->property("message").toString(), QStringLiteral("공유 링크를 불러오는 중입니다."));
        cloud->listGate.release();
        settle();
        QCOMPARE(find("shareListHint")->property("message").toString(), QStringLiteral("아직 생성된 공유 링크가 없습니다."));
        QVERIFY(!shown("shareLinkList"));
        QCOMPARE(find("shareDetailHint")->property("message").toString(),
                 QStringLiteral("공유 링크를 선택하면 공개 범위와 주소를 확인할 수 있습니다."));
        QCOMPARE(find("shareCreateHint")->property("message").toString(),
                 QStringLiteral("녹음함 또는 AI 노트에서 공유할 항목을 먼저 선택하세요."));
        QVERIFY(!find("shareCreateButton")->isEnabled());
        snapshot(QStringLiteral("shares-empty.png"));
    }
};

QTEST_MAIN(TestShareLinksViews)
#include "test_share_links_views.moc"
