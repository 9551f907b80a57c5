// Names and texts from the cloud as the workspace draws them: a recording, its transcript and
// summary, a note, a share link and the user's name that look like markup are shown as they
// are (no bold, no lost line break, no fetched "<img>" address), and a name of a megabyte is
// laid out only as far as a label can show while the records keep it whole. Names written
// right to left, or starting with a direction control, leave the sentences the views build
// around them in their order, and the labels that show them keep the layout's alignment.
// Screenshots land in <build>/screenshots.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

#include "find_named.h"
#include "reading_order.h"
#include "ui/display_text.h"
#include "fake_audio_player.h"
#include "fake_host.h"
#include "fake_share_links.h"
#include "fake_workspace.h"
#include "screenshots.h"
#include "workspace/ai_notes/ai_notes_screen_state.h"
#include "workspace/home_screen/home_screen_state.h"
#include "workspace/recording_detail/recording_detail_pane_state.h"
#include "workspace/shares/share_links_screen_state.h"
#include "workspace_fixtures.h"
#include "view_stage.h"

using fake_share_links::FakeClipboard;
using fake_share_links::FakeShareLinksBackend;
using fake_share_links::makeLink;
using fake_workspace::FakeBackend;
using fake_workspace::FakeClock;
using fake_workspace::settle;

namespace {

// Counts the connections made to it: a drawn "<img>" would fetch its address from here.
class CountingListener : public QTcpServer {
public:
    int connections = 0;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        ++connections;
        QTcpSocket socket;
        socket.setSocketDescriptor(descriptor);
        socket.abort();
    }
};

const QString hebrewName = QStringLiteral("פגישת צוות");

// Names that would turn a sentence of ours around them, by kind.
QList<std::pair<const char *, QString>> directedNames()
{
    return {{"override", QString(QChar(0x202E)) + QStringLiteral("뒤집힌 텍스트")},
            {"open isolate", QString(QChar(0x2067)) + QStringLiteral("뒤집힌 텍스트")},
            {"Hebrew", hebrewName}};
}

const QString noteQuestion = QStringLiteral("\n\n삭제하면 클라우드에 저장된 AI 노트도 함께 삭제됩니다.");

// What a megabyte name is made of after its markup.
QString megabyteAfter(const QString &start)
{
    QString text = start;
    while (text.size() < 1024 * 1024)
        text += QStringLiteral(" 분기별 전사 회의 <b>굵게</b> R&amp;D");
    return text;
}

} // namespace

class TestCloudTextsViews : public QObject {
    Q_OBJECT

    CountingListener listener;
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

    QString markup() const
    {
        return QStringLiteral("<img src=\"http://127.0.0.1:%1/x\"> A &lt; B <u>").arg(listener.serverPort());
    }

    // Every record of the workspace named `name`: a recording (with a transcript line and a
    // summary block of that text), a note, a share link and the user.
    void nameEverything(const QString &name)
    {
        CloudRecording recording = makeRecording("r1", name + QStringLiteral(".wav"), at(2025, 3, 14, 8), 1572864, true);
        backend->recordings = {recording};
        backend->audioUrls = {{"r1", "http://cloud/r1.wav"}};
        AiResult result;
        result.transcriptSegments = {{QStringLiteral("화자 1"), name, std::chrono::milliseconds(0)},
                                     {name, QStringLiteral("회의를 시작하겠습니다."), std::chrono::milliseconds(5000)}};
        result.summaryBlocks = {{name, name}};
        backend->aiResults = {{"r1", result}};
        AiNote note;
        note.id = QStringLiteral("n1");
        note.content.title = name;
        note.content.summary = name;
        note.content.themes = {name};
        note.content.mindMap = MindMap{QStringLiteral("주간 정리"), {{QStringLiteral("결정"), {name}}}};
        note.sourceRecordingIds = {"r1"};
        note.sourceCount = 1;
        note.mode = QStringLiteral("meeting");
        note.createdAt = at(2025, 3, 13, 19, 30);
        backend->notes = {note};
        backend->profileRow = supabase::Json{{"display_name", name.toStdString()}};
        links->stored = {makeLink("l1", DesktopShareSourceType::recording, DesktopShareScope::transcriptSummary, "active",
                                  at(2025, 3, 21, 11, 20), at(2025, 3, 13, 11, 20), name)};
        backend->shareLinks = 1;
    }

    // The sidebar beside one section of the workspace, over a started home screen.
    void show(const QByteArray &section)
    {
        root.reset();
        linkPage.reset();
        home = std::make_unique<HomeScreenState>(backend, clock);
        home->setPageUser({{"id", "user-1"}, {"email", "demo@corvanta.test"}});
        home->start();
        settle();
        if (section.startsWith("ShareLinksBody")) {
            home->selectSection(WorkspaceSection::shares);
            linkPage = std::make_unique<ShareLinksScreenState>(links, std::make_shared<FakeClipboard>());
            linkPage->setHomeScreen(home.get());
            linkPage->start();
            settle();
        }
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport Corvanta.App\n"
                          "Item { id: root; width: 1450; height: 890; property alias homeScreen: sidebar.homeScreen\n"
                          "  property var pageState: null\n"
                          "  WorkspaceSidebar { id: sidebar; width: 260; height: parent.height; cornerRadius: 10 }\n"
                          "  Item { x: 260; width: 1190; height: parent.height\n" +
                              section + " }\n}",
                          QUrl(QStringLiteral("qrc:/cloud_texts_views_test.qml")));
        QObject *created = component.beginCreate(engine->rootContext());
        QVERIFY2(created, qPrintable(component.errorString()));
        root.reset(qobject_cast<QQuickItem *>(created));
        root->setProperty("homeScreen", QVariant::fromValue(home.get()));
        if (linkPage)
            root->setProperty("pageState", QVariant::fromValue(linkPage.get()));
        root->setParentItem(window->contentItem());
        component.completeCreate();
        settle();
        QTest::qWait(50);
    }

    // The first item of that name under `from` (the whole window by default), dialogs and
    // list rows included; visible ones first.
    template <typename T = QQuickItem>
    T *find(const QString &name, QObject *from = nullptr) const
    {
        return findNamed<T>(from ? from : window->contentItem(), name);
    }

    // The item a case reads: its name, or "scope/item" for the item inside another (inside a
    // list's first row when the scope is a list).
    QQuickItem *shownItem(const QString &item) const
    {
        if (!item.contains(u'/'))
            return find(item);
        QQuickItem *scope = find(item.section(u'/', 0, 0));
        if (scope && scope->inherits("QQuickItemView")) {
            QQuickItem *firstRow = nullptr;
            QMetaObject::invokeMethod(scope, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, firstRow), Q_ARG(int, 0));
            scope = firstRow;
        }
        return scope ? find(item.section(u'/', 1), scope) : nullptr;
    }

    // Every visible text item of the window.
    QList<QQuickItem *> drawnTexts() const
    {
        QList<QQuickItem *> texts;
        QList<QQuickItem *> pending{window->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (!item->isVisible())
                continue;
            if (item->inherits("QQuickText"))
                texts << item;
            pending << item->childItems();
        }
        return texts;
    }

    // Opens the screen a case reads: the recordings section (on the transcript or the summary
    // tab), the notes section (with the delete question open) or the shares section.
    void open(const QString &screen)
    {
        if (screen.startsWith(QLatin1String("recordings"))) {
            show("RecordingsPane { anchors.fill: parent; homeScreen: sidebar.homeScreen; cornerRadius: 10 }");
            auto *detail = find<RecordingDetailPaneState>(QStringLiteral("recordingDetailPaneState"));
            QVERIFY(detail);
            QTRY_VERIFY(!detail->property("aiLoading").toBool());
            if (screen.endsWith(QLatin1String("summary")))
                detail->selectTab(1);
        } else if (screen.startsWith(QLatin1String("notes"))) {
            show("AiNotesScreen { anchors.fill: parent; homeScreen: sidebar.homeScreen; cornerRadius: 10 }");
            if (screen.endsWith(QLatin1String("delete"))) {
                auto *page = find<AiNotesScreenState>(QStringLiteral("aiNotesScreenState"));
                QVERIFY(page);
                page->deleteNoteAt(0);
                QTRY_VERIFY(find<QObject>(QStringLiteral("noteDeleteConfirmDialog")));
                QTest::qWait(250); // the opening transition
            }
        } else {
            show("ShareLinksBody { anchors.fill: parent; pageState: root.pageState; cornerRadius: 10 }");
        }
        QTest::qWait(50);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        openViewStage(engine, window);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void init()
    {
        host = std::make_unique<FakeHost>();
        player = std::make_unique<FakeAudioPlayer>(*host);
        backend = std::make_shared<FakeBackend>();
        clock = std::make_shared<FakeClock>(at(2025, 3, 14, 9));
        links = std::make_shared<FakeShareLinksBackend>();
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

    void shownAsTheyAre_data()
    {
        QTest::addColumn<QString>("screen");
        // The item, or "list/item" for the item in that list's first row.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("wraps");

        const struct {
            const char *name;
            const char *screen;
            const char *item;
            QString before;
            QString after;
            bool wraps;
        } cases[] = {
            {"recent row", "recordings", "recentList/tileTitle", {}, {}, false},
            {"day row", "recordings", "dayList/tileTitle", {}, {}, false},
            {"detail title", "recordings", "detailTitle", {}, {}, false},
            {"file name row", "recordings", "infoFileName", QStringLiteral("파일명: "), {}, false},
            {"transcript row", "recordings", "transcriptRow0/transcriptText", QStringLiteral("화자 1: "), {}, true},
            {"summary title", "recordings summary", "summaryBlockTitle", {}, {}, false},
            {"summary text", "recordings summary", "summaryBlockText", {}, {}, true},
            {"sidebar name", "recordings", "profileName", {}, {}, false},
            {"note row", "notes", "noteTileTitle", {}, {}, false},
            {"note detail", "notes", "noteDetailTitle", {}, {}, false},
            {"note delete dialog", "notes delete", "messageDialogMessage", {}, noteQuestion, true},
            {"link row", "shares", "shareTileTitle", {}, {}, false},
            {"link detail", "shares", "shareDetailTitle", {}, {}, false},
        };
        for (const auto &c : cases) {
            for (const char *size : {"markup", "megabyte"}) {
                QTest::addRow("%s, %s", c.name, size)
                    << QString::fromLatin1(c.screen) << QString::fromLatin1(c.item) << c.before << c.after << c.wraps;
            }
        }
    }

    void shownAsTheyAre()
    {
        QFETCH(QString, screen);
        QFETCH(QString, item);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, wraps);
        const bool megabyte = QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String("megabyte"));
        const QString name = megabyte ? megabyteAfter(markup()) : markup();
        nameEverything(name);
        const int connectionsBefore = listener.connections;
        open(screen);

        QQuickItem *text = shownItem(item);
        QVERIFY(text);
        QVERIFY(text->isVisible());

        // What is laid out: the whole text, or, of a megabyte, what a label shows of it. The
        // note's question is one sentence after a title cut as a row shows it.
        const qsizetype limit = wraps ? display_text::blockLimit : display_text::lineLimit;
        const QString whole = after.isEmpty() ? before + name : before + display_text::cut(name, display_text::lineLimit) + after;
        const QString shown = text->property("text").toString();
        QCOMPARE(shown, display_text::cut(whole, limit));
        QVERIFY(shown.size() <= limit + 1);
        QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
        if (!after.isEmpty()) {
            // The blank line before the question is drawn: title, blank line, question.
            QVERIFY2(text->property("lineCount").toInt() >= 3, qPrintable(shown));
        }

        // No text of the screen reads the name as markup.
        for (QQuickItem *drawn : drawnTexts()) {
            if (drawn->property("text").toString().contains(QLatin1String("<img")))
                QVERIFY2(drawn->property("textFormat").toInt() == int(Qt::PlainText),
                         qPrintable(drawn->objectName() + QLatin1Char(' ') + drawn->metaObject()->className()));
        }
        // Nothing asked for the "<img>" address.
        QTest::qWait(200);
        QCOMPARE(listener.connections, connectionsBefore);

        // The records keep the whole name.
        QCOMPARE(home->recordings().value(0).fileName.size(), name.size() + 4);
    }

    // The sentences the views build around a name: "파일명: …", "화자 1: …", and the note's
    // bullets.
    void namesLeaveTheSentenceInOrder_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("name");

        const struct {
            const char *place;
            const char *screen;
            const char *item;
        } places[] = {
            {"file name row", "recordings", "infoFileName"},
            {"transcript row, text", "recordings", "transcriptRow0/transcriptText"},
            {"transcript row, speaker", "recordings", "transcriptRow1/transcriptText"},
            {"theme", "notes", "themeItem"},
            {"mind-map item", "notes", "branchItem"},
        };
        for (const auto &place : places) {
            for (const auto &[kind, name] : directedNames()) {
                QTest::addRow("%s, %s", place.place, kind)
                    << QString::fromLatin1(place.screen) << QString::fromLatin1(place.item) << name;
            }
        }
    }

    void namesLeaveTheSentenceInOrder()
    {
        QFETCH(QString, screen);
        QFETCH(QString, item);
        QFETCH(QString, name);
        nameEverything(name);
        open(screen);
        QQuickItem *text = shownItem(item);
        QVERIFY(text);
        const QString shown = text->property("text").toString();
        const QString fault = readingOrderFault(shown, name, Paragraphs::whole);
        QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(" in: ") + shown));
    }

    // A label showing a name alone is aligned as the layout says, whatever the name's
    // direction: a Hebrew name does not push its row's title to the right edge.
    void labelsKeepTheLayoutsAlignment_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("item");

        const struct {
            const char *place;
            const char *screen;
            const char *item;
        } places[] = {
            {"recent row", "recordings", "recentList/tileTitle"},
            {"day row", "recordings", "dayList/tileTitle"},
            {"detail title", "recordings", "detailTitle"},
            {"transcript row", "recordings", "transcriptRow1/transcriptText"},
            {"summary title", "recordings summary", "summaryBlockTitle"},
            {"summary text", "recordings summary", "summaryBlockText"},
            {"sidebar name", "recordings", "profileName"},
            {"note row", "notes", "noteTileTitle"},
            {"note detail", "notes", "noteDetailTitle"},
            {"note delete dialog", "notes delete", "messageDialogMessage"},
            {"link row", "shares", "shareTileTitle"},
            {"link detail", "shares", "shareDetailTitle"},
        };
        for (const auto &place : places)
            QTest::newRow(place.place) << QString::fromLatin1(place.screen) << QString::fromLatin1(place.item);
    }

    void labelsKeepTheLayoutsAlignment()
    {
        QFETCH(QString, screen);
        QFETCH(QString, item);
        const auto alignmentWith = [&](const QString &name) {
            nameEverything(name);
            open(screen);
            QQuickItem *text = shownItem(item);
            return text ? text->property("effectiveHorizontalAlignment").toInt() : -1;
        };
        const int korean = alignmentWith(QStringLiteral("주간 회의"));
        QVERIFY(korean != -1);
        QCOMPARE(alignmentWith(hebrewName), korean);
    }

    // A look at the three kinds named with markup.
    void screenshotsOfMarkupNames()
    {
        nameEverything(markup() + QStringLiteral(" <b>굵게</b> R&amp;D<br>둘째 줄"));
        open(QStringLiteral("recordings"));
        QVERIFY(saveScreenshot(window->grabWindow(), QStringLiteral("cloud-texts-recording.png")));
        open(QStringLiteral("notes"));
        QVERIFY(saveScreenshot(window->grabWindow(), QStringLiteral("cloud-texts-note.png")));
        open(QStringLiteral("shares"));
        QVERIFY(saveScreenshot(window->grabWindow(), QStringLiteral("cloud-texts-share-link.png")));
        QCOMPARE(listener.connections, 0);
    }
};

QTEST_MAIN(TestCloudTextsViews)
#include "test_cloud_texts_views.moc"
