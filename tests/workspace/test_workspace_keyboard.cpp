// The workspace walked with Tab alone, each section beside the sidebar over a scripted backend
// with a recording, its transcript and summary, a note and a share link: every control is a
// stop, each stop shows the focus mark, and what Tab reaches in a list scrolls into view.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

#include "fake_audio_player.h"
#include "fake_host.h"
#include "fake_share_links.h"
#include "fake_workspace.h"
#include "find_named.h"
#include "focus_walk.h"
#include "screenshots.h"
#include "view_stage.h"
#include "workspace/home_screen/home_screen_state.h"
#include "workspace/shares/share_links_screen_state.h"
#include "workspace_fixtures.h"

using fake_share_links::FakeClipboard;
using fake_share_links::FakeShareLinksBackend;
using fake_share_links::makeLink;
using fake_workspace::FakeBackend;
using fake_workspace::FakeClock;
using fake_workspace::settle;

class TestWorkspaceKeyboard : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeHost> host;
    std::unique_ptr<FakeAudioPlayer> player;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::shared_ptr<FakeBackend> backend;
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<FakeShareLinksBackend> links;
    std::unique_ptr<HomeScreenState> home;
    std::unique_ptr<ShareLinksScreenState> linkPage;
    std::unique_ptr<QQuickItem> root;

    // The sidebar beside one section's body, over a started home screen.
    void show(const QString &section)
    {
        home = std::make_unique<HomeScreenState>(backend, clock);
        home->setPageUser({{"id", "user-1"}, {"email", "demo@corvanta.test"}});
        home->start();
        settle();
        QByteArray body;
        if (section == "recordings") {
            body = "RecordingsPane { anchors.fill: parent; homeScreen: sidebar.homeScreen; cornerRadius: 10 }";
        } else if (section == "notes") {
            home->selectSection(WorkspaceSection::aiNotes);
            body = "AiNotesScreen { anchors.fill: parent; homeScreen: sidebar.homeScreen; cornerRadius: 10 }";
        } else if (section == "shares") {
            home->selectSection(WorkspaceSection::shares);
            linkPage = std::make_unique<ShareLinksScreenState>(links, std::make_shared<FakeClipboard>());
            linkPage->setHomeScreen(home.get());
            linkPage->start();
            settle();
            body = "ShareLinksBody { anchors.fill: parent; pageState: root.pageState; cornerRadius: 10 }";
        } else {
            home->selectSection(WorkspaceSection::settings);
            body = "SettingsTab { anchors.fill: parent; homeScreen: sidebar.homeScreen; cornerRadius: 10 }";
        }
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport Corvanta.App\n"
                          "Item { id: root; width: 1450; height: 890; property alias homeScreen: sidebar.homeScreen\n"
                          "  property var pageState: null\n"
                          "  WorkspaceSidebar { id: sidebar; width: 260; height: parent.height; cornerRadius: 10 }\n"
                          "  Item { x: 260; width: 1190; height: parent.height\n  " + body + " }\n}",
                          QUrl(QStringLiteral("qrc:/workspace_keyboard_test.qml")));
        QObject *created = component.beginCreate(engine->rootContext());
        QVERIFY2(created, qPrintable(component.errorString()));
        root.reset(qobject_cast<QQuickItem *>(created));
        root->setProperty("homeScreen", QVariant::fromValue(home.get()));
        if (linkPage)
            root->setProperty("pageState", QVariant::fromValue(linkPage.get()));
        root->setParentItem(window->contentItem());
        component.completeCreate();
        settle();
        QTest::qWait(100);
    }

private slots:
    void initTestCase()
    {
        openViewStage(engine, window);
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void init()
    {
        host = std::make_unique<FakeHost>();
        player = std::make_unique<FakeAudioPlayer>(*host);
        backend = std::make_shared<FakeBackend>();
        clock = std::make_shared<FakeClock>(at(2025, 3, 14, 9));
        links = std::make_shared<FakeShareLinksBackend>();

        backend->recordings = {makeRecording("r1", "주간 회의.wav", at(2025, 3, 14, 8), 1572864, true),
                               makeRecording("r2", "고객 미팅.wav", at(2025, 3, 13, 15), 2097152, true),
                               makeRecording("r3", "아이디어 메모.wav", at(2025, 3, 12, 10), 524288, false)};
        backend->audioUrls = {{"r1", "http://cloud/r1.wav"}};
        AiResult result;
        result.transcriptSegments = {{QStringLiteral("화자 1"), QStringLiteral("안녕하세요."), std::chrono::milliseconds(0)},
                                     {QStringLiteral("화자 2"), QStringLiteral("시작하겠습니다."), std::chrono::milliseconds(4000)}};
        result.summaryBlocks = {{QStringLiteral("요약"), QStringLiteral("주간 일정을 맞췄습니다.")}};
        backend->aiResults = {{"r1", result}};
        AiNote note;
        note.id = QStringLiteral("n1");
        note.content.title = QStringLiteral("이번 주 회의 정리");
        note.content.summary = QStringLiteral("일정과 할 일");
        note.sourceRecordingIds = {"r1"};
        note.sourceCount = 1;
        note.mode = QStringLiteral("meeting");
        note.createdAt = at(2025, 3, 13, 19, 30);
        backend->notes = {note};
        links->stored = {makeLink("l1", DesktopShareSourceType::recording, DesktopShareScope::transcriptSummary, "active",
                                  at(2025, 3, 21, 11, 20), at(2025, 3, 13, 11, 20), QStringLiteral("주간 회의"))};
        backend->shareLinks = 1;
    }

    void cleanup()
    {
        backend->releaseRecordingGates();
        root.reset();
        linkPage.reset();
        home.reset();
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        player.reset();
        host.reset();
    }

    void cleanupTestCase()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
        engine.reset();
    }

    void everyStopShowsItsMark_data()
    {
        QTest::addColumn<QString>("section");
        // Controls each walk must pass, among the others.
        QTest::addColumn<QStringList>("reached");
        const QStringList sidebar{"nav-recordings", "nav-aiNotes", "nav-shares", "nav-settings", "footnoteLink",
                                  "signOutButton", "profileEditLink"};
        QTest::newRow("recordings") << "recordings"
                                    << sidebar + QStringList{"recordingTile", "recordingDeleteButton", "enlargeButton",
                                                             "playButton", "resultTab0", "resultTab2", "transcriptSentence",
                                                             "pdfSaveButton", "shareButton", "detailDeleteButton",
                                                             "calendarPreviousMonth", "calendarNextMonth", "calendarDay",
                                                             "calendarRecordingTile"};
        QTest::newRow("notes") << "notes"
                               << sidebar + QStringList{"noteTile", "noteDeleteButton", "noteEnlargeButton", "notePdfButton",
                                                        "noteShareButton", "periodChip0", "modeChip3", "sourceTile",
                                                        "generateNoteButton"};
        QTest::newRow("shares") << "shares"
                                << sidebar + QStringList{"shareLinkTile", "shareCopyButton", "shareRevokeButton",
                                                         "shareDeleteButton"};
        QTest::newRow("settings") << "settings"
                                  << sidebar + QStringList{"accountDeletionButton", "editProfileButton", "cardPayButton",
                                                           "showTermsButton"};
    }

    void everyStopShowsItsMark()
    {
        QFETCH(QString, section);
        QFETCH(QStringList, reached);
        show(section);
        const QList<QQuickItem *> walked = tabWalk(window.get(), 200);
        for (const QString &name : reached)
            QVERIFY2(objectNames(walked).contains(name), qPrintable(name));
        bool shot = false;
        for (QQuickItem *stop : walked) {
            QCOMPARE(window->activeFocusItem(), stop);
            QCOMPARE(focusMarkProblem(window.get(), stop), QString());
            if (!shot && stop->objectName() == QLatin1String("recordingDeleteButton"))
                shot = saveScreenshot(window->grabWindow(), QStringLiteral("workspace-keyboard-focus-on-delete.png"));
            QTest::keyClick(window.get(), Qt::Key_Tab);
        }
    }

    // A dialog opened from a section with the keyboard is walked the same way, within itself.
    void dialogsOpenedWithTheKeyboardAreWalkedToo_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QStringList>("stops");
        QTest::newRow("recording enlarged") << "recordings" << "enlargeButton"
                                            << QStringList{"enlargedCloseButton", "playButton", "transcriptSentence",
                                                           "transcriptSentence"};
        QTest::newRow("note enlarged") << "notes" << "noteEnlargeButton" << QStringList{"enlargedCloseButton"};
        QTest::newRow("note delete") << "notes" << "noteDeleteButton"
                                     << QStringList{"messageDialogCancel", "messageDialogConfirm"};
        // "적용" waits for a range: until then it is no stop.
        QStringList period{"rangePreviousMonth", "rangeNextMonth", "rangeCloseButton"};
        for (int day = 0; day < 42; ++day)
            period << QStringLiteral("rangeDay%1").arg(day);
        QTest::newRow("custom period") << "notes" << "periodChip3" << period;
    }

    void dialogsOpenedWithTheKeyboardAreWalkedToo()
    {
        QFETCH(QString, section);
        QFETCH(QString, opener);
        QFETCH(QStringList, stops);
        show(section);
        for (int i = 0; i < 200 && window->activeFocusItem() != findNamed(root.get(), opener); ++i)
            QTest::keyClick(window.get(), Qt::Key_Tab);
        QCOMPARE(window->activeFocusItem(), findNamed(root.get(), opener));
        QTest::keyClick(window.get(), Qt::Key_Space);
        QTest::qWait(300); // the opening transition
        const QList<QQuickItem *> walked = tabWalk(window.get());
        QCOMPARE(objectNames(walked), stops);
        for (QQuickItem *stop : walked) {
            QCOMPARE(window->activeFocusItem(), stop);
            QCOMPARE(focusMarkProblem(window.get(), stop), QString());
            QTest::keyClick(window.get(), Qt::Key_Tab);
        }
    }
};

QTEST_MAIN(TestWorkspaceKeyboard)
#include "test_workspace_keyboard.moc"
