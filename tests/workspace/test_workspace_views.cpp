// The sidebar and the recordings pane as drawn over a home screen fed by a scripted backend: the
// account block's states, the profile card, the entries' actions and the pane's empty and
// loading looks. Screenshots land in <build>/screenshots.
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "fake_workspace.h"
#include "list_view_rows.h"
#include "ui/dialog_request.h"
#include "workspace/home_screen/home_screen_state.h"
#include "workspace_fixtures.h"
#include "view_stage.h"
#include "screenshots.h"

using namespace std::chrono_literals;
using fake_workspace::FakeBackend;
using fake_workspace::FakeClock;
using fake_workspace::settle;

class TestWorkspaceViews : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::shared_ptr<FakeBackend> backend;
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<HomeScreenState> home;
    std::unique_ptr<QQuickItem> root;

    // The sidebar and the recordings pane side by side on the canvas's scale, over `home screen`.
    void show(bool startHomeScreen = true)
    {
        root.reset();
        home = std::make_unique<HomeScreenState>(backend, clock);
        home->setPageUser({{"id", "user-1"}, {"email", "demo@corvanta.test"}});
        if (startHomeScreen) {
            home->start();
            settle();
        }
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport Corvanta.App\n"
                          "Item { width: 1450; height: 890; property alias homeScreen: sidebar.homeScreen\n"
                          "  WorkspaceSidebar { id: sidebar; width: 260; height: parent.height; cornerRadius: 10 }\n"
                          "  RecordingsPane { x: 260; width: 1190; height: parent.height; homeScreen: sidebar.homeScreen }\n"
                          "}",
                          QUrl(QStringLiteral("qrc:/workspace_views_test.qml")));
        QObject *created = component.beginCreate(engine->rootContext());
        QVERIFY2(created, qPrintable(component.errorString()));
        root.reset(qobject_cast<QQuickItem *>(created));
        root->setProperty("homeScreen", QVariant::fromValue(home.get()));
        root->setParentItem(window->contentItem());
        component.completeCreate();
        QTest::qWait(50);
    }

    // Items made by repeaters have no object parent: the visual tree is searched too.
    template <typename T = QQuickItem>
    T *find(const char *name) const
    {
        const QString objectName = QString::fromLatin1(name);
        QList<QQuickItem *> pending{root.get()};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (auto *self = qobject_cast<T *>(item); self && item->objectName() == objectName)
                return self;
            if (T *found = item->findChild<T *>(objectName))
                return found;
            pending << item->childItems();
        }
        return nullptr;
    }

    QString textOf(const char *name) const
    {
        QQuickItem *item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }

    bool shown(const char *name) const
    {
        QQuickItem *item = find(name);
        return item && item->isVisible();
    }

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    void saveScreenshot(const QString &name)
    {
        QTest::qWait(50);
        QVERIFY(::saveScreenshot(window->grabWindow(), name));
    }

private slots:
    void initTestCase()
    {
        openViewStage(engine, window);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void init()
    {
        backend = std::make_shared<FakeBackend>();
        backend->recordings = {makeRecording("r1", "회의.wav", at(2025, 3, 13, 10), 1572864, true)};
        clock = std::make_shared<FakeClock>(at(2025, 3, 14, 9));
    }

    void cleanup()
    {
        root.reset();
        home.reset();
        settle();
    }

    void cleanupTestCase()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
        engine.reset();
    }

    void freeAllowanceUsedUpShowsTheEndedCardWhichOpensTheMembership()
    {
        // A long title wraps within its row.
        backend->recordings.append(makeRecording("r2", "분기별 전사 타운홀 미팅과 신규 채용 계획 및 하반기 예산 검토 회의 녹음.wav",
                                                 at(2025, 3, 12, 16)));
        backend->usage.freeBenefitActive = false;
        backend->usage.freeRemainingSeconds = 0;
        show();
        QVERIFY(shown("freeBenefitMembershipButton"));
        QVERIFY(!shown("aiTimeMeter"));
        QCOMPARE(textOf("profilePlan"), QStringLiteral("체험"));
        saveScreenshot(QStringLiteral("sidebar-free-benefit-ended.png"));

        QSignalSpy membership(home.get(), &HomeScreenState::membershipDialogRequested);
        click(find("freeBenefitMembershipButton"));
        QTRY_COMPARE(membership.size(), 1);
    }

    void withoutDataTheAccountBlockStandsBy()
    {
        show(false);
        QCOMPARE(textOf("profilePlan"), QStringLiteral("···"));
        QVERIFY(shown("freeBenefitMembershipButton"));
        QCOMPARE(find("storageMeter")->property("detailText").toString(), QStringLiteral("0MB / 100MB"));
        QCOMPARE(find("storageMeter")->property("valueText").toString(), QStringLiteral("0%"));
        QVERIFY(!shown("deletionNoticeText"));
        // The pane shows its loading hints until a first load finishes.
        QCOMPARE(find("recentHint")->property("message").toString(), QStringLiteral("클라우드 녹음 목록을 불러오는 중입니다."));
        QCOMPARE(textOf("calendarDayCount"), QStringLiteral("불러오는 중"));
    }

    void deletionDueTodayAndAFreeMeterFootnote()
    {
        backend->billing.dataDeletionAt = clock->now().addSecs(30 * 60);
        show();
        QCOMPARE(textOf("deletionNoticeText"), QStringLiteral("오늘 삭제 예정"));
        QVERIFY(shown("aiTimeMeter"));
        QCOMPARE(find("aiTimeMeter")->property("valueText").toString(), QStringLiteral("30%"));
        QCOMPARE(find("aiTimeMeter")->property("detailText").toString(), QStringLiteral("90분 / 300분"));
        QCOMPARE(find("storageMeter")->property("detailText").toString(), QStringLiteral("1.5MB / 100MB"));
        QVERIFY(textOf("membershipFootnote").contains(QStringLiteral("맴버쉽 결제")));
        saveScreenshot(QStringLiteral("sidebar-deletion-today.png"));

        // The footnote is the membership link.
        QSignalSpy membership(home.get(), &HomeScreenState::membershipDialogRequested);
        click(find("membershipFootnote"));
        QTRY_COMPARE(membership.size(), 1);
    }

    void theCountdownMovesOnWithTheRefresh()
    {
        backend->billing.dataDeletionAt = clock->now().addSecs(25 * 3600 + 10 * 60);
        show();
        QCOMPARE(textOf("deletionNoticeText"), QStringLiteral("데이터 삭제 D-2"));
        clock->advance(15min);
        QCOMPARE(textOf("deletionNoticeText"), QStringLiteral("데이터 삭제 D-1"));
    }

    void profileCardPictureNameAndLinks()
    {
        const QString picture = QUrl::fromLocalFile(qEnvironmentVariable("CORVANTA_SOURCE_DIR") +
                                                    QStringLiteral("/assets/logo-transparent.png"))
                                    .toString();
        backend->profileRow = supabase::Json{{"display_name", "아주 긴 이름을 가진 사용자의 표시 이름이 카드보다 깁니다"},
                                             {"avatar_url", picture.toStdString()}};
        show();
        QTRY_COMPARE(find("avatarImage")->property("status").toString(), QStringLiteral("ready"));
        QVERIFY(!shown("avatarFallback"));
        QVERIFY(find("profileName")->property("truncated").toBool());
        saveScreenshot(QStringLiteral("sidebar-profile-picture.png"));

        QSignalSpy editor(home.get(), &HomeScreenState::profileEditorRequested);
        click(find("profileEditLink"));
        QTRY_COMPARE(editor.size(), 1);
    }

    void aPictureThatCannotLoadShowsTheIcon()
    {
        backend->profileRow = supabase::Json{{"avatar_url", "http://127.0.0.1:9/missing.png"}};
        show();
        QTRY_VERIFY(shown("avatarFallback"));
        QTest::qWait(300);
        QCOMPARE(find("avatarImage")->property("status").toString(), QStringLiteral("error"));
        QVERIFY(shown("avatarFallback"));
    }

    void entriesSelectSectionsAndSignOutClosesTheWorkspace()
    {
        show();
        QQuickItem *settings = find("nav-settings");
        click(settings);
        QTRY_COMPARE(home->section(), WorkspaceSection::settings);
        QVERIFY(find("nav-settings")->property("entrySelected").toBool());
        QCOMPARE(find("nav-recordings")->findChild<QQuickItem *>("navCount")->property("text").toString(),
                 QStringLiteral("1"));
        QVERIFY(!find("nav-settings")->findChild<QQuickItem *>("navCount")->isVisible());

        QObject *sidebarModel = find<QObject>("workspaceSidebarModel");
        QSignalSpy closing(sidebarModel, SIGNAL(closeRequested()));
        click(find("signOutButton"));
        QTRY_COMPARE(closing.size(), 1);
        QCOMPARE(backend->count("signOut"), 1);
    }

    void aFailedSignOutKeepsTheWorkspace()
    {
        backend->fail = {"signOut"};
        show();
        QObject *sidebarModel = find<QObject>("workspaceSidebarModel");
        QSignalSpy closing(sidebarModel, SIGNAL(closeRequested()));
        click(find("signOutButton"));
        settle();
        QTest::qWait(100);
        QCOMPARE(closing.size(), 0);
    }

    void emptyPaneShowsItsHintsAndThePlaceholder()
    {
        backend->recordings.clear();
        show();
        QCOMPARE(find("recentHint")->property("message").toString(), QStringLiteral("아직 클라우드로 전송된 녹음이 없습니다."));
        QCOMPARE(find("dayHint")->property("message").toString(), QStringLiteral("선택한 날짜의 녹음이 없습니다."));
        QVERIFY(shown("detailPlaceholderText"));
        QCOMPARE(find("calendarMonthTitle")->property("title").toString(), QStringLiteral("2025년 3월"));
        QCOMPARE(textOf("calendarDayHeading"), QStringLiteral("2025.03.14 녹음"));
        saveScreenshot(QStringLiteral("workspace-empty.png"));
    }

    // A list scrolled to its end keeps its place while rows come and go: a row in view deleted
    // through its button (the reload after it brings a new recording at the top), then the
    // 15-second refresh with one more new recording. Every other row in view stays in view, and
    // the list is never reset.
    void aScrolledListKeepsItsPlaceWhenRowsComeAndGo_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("recent recordings") << QStringLiteral("recentList");
        QTest::newRow("the day's recordings") << QStringLiteral("dayList");
    }

    void aScrolledListKeepsItsPlaceWhenRowsComeAndGo()
    {
        QFETCH(QString, list);
        // 50 recordings of one day, ten minutes apart, so both lists hold all of them.
        backend->recordings.clear();
        for (int i = 0; i < 50; ++i)
            backend->recordings.append(makeRecording(QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0')),
                                                     QStringLiteral("회의 %1.wav").arg(i), at(2025, 3, 13, 8).addSecs(600 * i)));
        show();
        auto *view = find(list.toLatin1().constData());
        QVERIFY(view);
        auto *model = qvariant_cast<QAbstractItemModel *>(view->property("model"));
        QVERIFY(model);
        QCOMPARE(model->rowCount(), 50);
        QMetaObject::invokeMethod(view, "positionViewAtEnd");
        QTest::qWait(50);
        const QStringList inView = rowsInView(view, "recordingId");
        QVERIFY2(inView.size() >= 2 && inView.last() == QStringLiteral("r49"), qPrintable(inView.join(u' ')));
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);

        const QString deleted = inView[inView.size() - 2];
        backend->recordings.prepend(makeRecording(QStringLiteral("n1"), QStringLiteral("새 녹음.wav"), at(2025, 3, 13, 7, 50)));
        QSignalSpy confirmation(home.get(), &HomeScreenState::recordingDeletionConfirmationRequested);
        click(builtRow(view, "recordingId", deleted)->findChild<QQuickItem *>(QStringLiteral("recordingDeleteButton")));
        QCOMPARE(confirmation.size(), 1);
        confirmation.at(0).at(0).value<DialogRequest *>()->answer(true);
        settle();
        QTest::qWait(50);
        QCOMPARE(model->rowCount(), 50);
        QCOMPARE(model->index(0, 0).data(Qt::UserRole).toString(), QStringLiteral("n1"));
        QStringList kept = inView;
        kept.removeOne(deleted);
        QStringList shown = rowsInView(view, "recordingId");
        for (const QString &id : std::as_const(kept))
            QVERIFY2(shown.contains(id), qPrintable(id + QStringLiteral(" not in view after the deletion: ") + shown.join(u' ')));

        backend->recordings.prepend(makeRecording(QStringLiteral("n2"), QStringLiteral("더 새 녹음.wav"), at(2025, 3, 13, 7, 40)));
        clock->advance(HomeScreenState::refreshInterval);
        QTest::qWait(50);
        QCOMPARE(model->rowCount(), 51);
        shown = rowsInView(view, "recordingId");
        for (const QString &id : std::as_const(kept))
            QVERIFY2(shown.contains(id), qPrintable(id + QStringLiteral(" not in view after the refresh: ") + shown.join(u' ')));
        QCOMPARE(resets.size(), 0);
    }

    void calendarButtonsAndCellsDriveTheSelection()
    {
        backend->recordings.append(makeRecording("r0", "이월.wav", at(2025, 2, 27, 8)));
        show();
        click(find("calendarPreviousMonth"));
        QTRY_COMPARE(find("calendarMonthTitle")->property("title").toString(), QStringLiteral("2025년 2월"));
        // Heading and list stay on the selected day until a day is chosen.
        QCOMPARE(textOf("calendarDayHeading"), QStringLiteral("2025.03.13 녹음"));
    }
};

QTEST_MAIN(TestWorkspaceViews)
#include "test_workspace_views.moc"
