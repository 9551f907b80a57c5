// The AI notes section as drawn beside the sidebar over a home screen fed by a scripted backend:
// selecting, periods and the calendar dialog, the recordings to use, creating, deleting, the
// note's actions and its enlarged view. Screenshots land in <build>/screenshots.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "find_named.h"
#include "fake_host.h"
#include "drawn_order.h"
#include "fake_workspace.h"
#include "list_view_rows.h"
#include "screenshots.h"
#include "workspace/ai_notes/ai_notes_screen_state.h"
#include "workspace/home_screen/home_screen_state.h"
#include "ui/row_list_model.h"
#include "workspace_fixtures.h"
#include "view_stage.h"

using fake_workspace::FakeBackend;
using fake_workspace::FakeClock;
using fake_workspace::settle;

namespace {

CloudRecording aiRecording(const QString &id, const QString &fileName, const QDateTime &recordedAt, int transcripts = 8,
                           int summaries = 2, bool mindMap = true)
{
    CloudRecording recording = makeRecording(id, fileName, recordedAt, 2097152, true);
    recording.transcriptCount = transcripts;
    recording.summaryCount = summaries;
    recording.hasMindmap = mindMap;
    return recording;
}

AiNote meetingNote()
{
    AiNote note;
    note.id = QStringLiteral("n1");
    note.content.title = QStringLiteral("이번 주 회의 정리");
    note.content.summary = QStringLiteral("이번 주에는 베타 출시 준비와 다음 분기 신제품 방향을 논의했습니다. 출시 전까지 버그 "
                                          "수정에 집중하고, 회의록 메일 발송 기능을 먼저 시제품으로 만들기로 했습니다.");
    note.content.themes = {QStringLiteral("베타 출시 일정"), QStringLiteral("버그 수정과 품질"),
                           QStringLiteral("회의록 자동화"), QStringLiteral("고객 피드백")};
    note.content.decisions = QStringLiteral("- 출시 전까지 신규 기능 개발 중단\n- 회의록 메일 발송 시제품 우선 착수\n"
                                            "- 월요일에 고객 피드백 정리본 공유");
    MindMap map{QStringLiteral("이번 주 회의"), {}};
    const QStringList titles{"출시", "신제품", "할 일", "고객", "품질", "일정", "예산", "채용", "문서", "회고"};
    for (const QString &title : titles)
        map.branches.append({title, {title + " 첫째 항목", title + " 둘째 항목", title + " 셋째 항목", title + " 넷째"}});
    note.content.mindMap = map;
    note.sourceRecordingIds = {"r1", "r2", "r3"};
    note.sourceCount = 3;
    note.mode = QStringLiteral("meeting");
    note.createdAt = at(2025, 3, 13, 19, 30);
    return note;
}

AiNote customerNote()
{
    AiNote note;
    note.id = QStringLiteral("n2");
    note.content.title = QStringLiteral("고객 니즈 정리");
    note.content.summary = QStringLiteral("고객은 회의록을 메일로 받아 보기를 원합니다.");
    note.content.decisions = QStringLiteral("• 메일 발송 · 요약 길이 조절");
    note.sourceRecordingIds = {"r2"};
    note.sourceCount = 1;
    note.mode = QStringLiteral("customer");
    note.createdAt = at(2025, 3, 10, 11);
    return note;
}

} // namespace

class TestAiNotesViews : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<FakeHost> host;
    std::shared_ptr<FakeBackend> backend;
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<HomeScreenState> home;
    std::unique_ptr<QQuickItem> root;

    // The sidebar and the AI notes section on the canvas's scale, over a started home screen.
    void show()
    {
        root.reset();
        home = std::make_unique<HomeScreenState>(backend, clock);
        home->setPageUser({{"id", "user-1"}, {"email", "demo@corvanta.test"}});
        home->start();
        settle();
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport Corvanta.App\n"
                          "Item { width: 1450; height: 890; property alias homeScreen: sidebar.homeScreen\n"
                          "  WorkspaceSidebar { id: sidebar; width: 260; height: parent.height; cornerRadius: 10 }\n"
                          "  AiNotesScreen { x: 260; width: 1190; height: parent.height; homeScreen: sidebar.homeScreen; cornerRadius: 10 }\n"
                          "}",
                          QUrl(QStringLiteral("qrc:/ai_notes_views_test.qml")));
        QObject *created = component.beginCreate(engine->rootContext());
        QVERIFY2(created, qPrintable(component.errorString()));
        root.reset(qobject_cast<QQuickItem *>(created));
        root->setProperty("homeScreen", QVariant::fromValue(home.get()));
        root->setParentItem(window->contentItem());
        component.completeCreate();
        settle();
        QTest::qWait(50);
    }

    AiNotesScreenState *page() const { return find<AiNotesScreenState>("aiNotesScreenState"); }

    // Searches the window's whole visual tree (dialogs live in its overlay), visible items first.
    template <typename T = QQuickItem>
    T *find(const QString &name) const
    {
        return findNamed<T>(window->contentItem(), name);
    }

    // Every visible item of that name inside `inside` (the whole window by default), in drawn order.
    QList<QQuickItem *> findAll(const QString &name, QQuickItem *inside = nullptr) const
    {
        QList<QQuickItem *> found;
        QList<QQuickItem *> pending{inside ? inside : window->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (item->objectName() == name && item->isVisible())
                found << item;
            pending << item->childItems();
        }
        sortInDrawnOrder(found);
        return found;
    }

    QString textOf(const QString &name) const
    {
        QQuickItem *item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }

    // A dialog of that name is open.
    bool open(const QString &name) const
    {
        QObject *popup = find<QObject>(name);
        return popup && popup->property("opened").toBool();
    }

    bool shown(const QString &name) const
    {
        QQuickItem *item = find(name);
        return item && item->isVisible();
    }

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle();
    }

    void save(const QString &name, const QRect &area = QRect())
    {
        // Past the rows' colour change.
        QTest::qWait(250);
        const QImage frame = window->grabWindow();
        QVERIFY(saveScreenshot(area.isNull() ? frame : frame.copy(area), name));
    }

    QRect panelArea() const { return QRect(260 + 1190 - 34 - 360, 0, 360 + 34, 890); }

private slots:
    void initTestCase()
    {
        openViewStage(engine, window);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void init()
    {
        host = std::make_unique<FakeHost>();
        backend = std::make_shared<FakeBackend>();
        backend->recordings = {
            aiRecording("r1", "주간 팀 회의.wav", at(2025, 3, 14, 8, 30)),
            makeRecording("v1", "고객 상담 통화.wav", at(2025, 3, 13, 16, 20)),
            aiRecording("r2", "고객 인터뷰 - 김민지 님.wav", at(2025, 3, 12, 14, 0), 0, 0, true),
            aiRecording("r3", "신제품 아이디어 회의.wav", at(2025, 3, 11, 10, 5), 12, 0, false),
            aiRecording("r4", "퇴근 전 메모.wav", at(2025, 3, 4, 18, 40), 0, 0, false),
            aiRecording("r5", "20250226093000.wav", at(2025, 2, 26, 9, 30)),
        };
        backend->notes = {meetingNote(), customerNote()};
        clock = std::make_shared<FakeClock>(at(2025, 3, 14, 9));
    }

    void cleanup()
    {
        // Dialogs left open go with their requests.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(window.get(), Qt::Key_Escape);
        settle();
        root.reset();
        home.reset();
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host->settle();
        host.reset();
    }

    void cleanupTestCase()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
        engine.reset();
    }

    void thePageShowsTheNotesTheFirstSelectedAndItsDocument()
    {
        show();
        QCOMPARE(textOf("sectionTitle"), QStringLiteral("AI 노트"));
        const QList<QQuickItem *> tiles = findAll("noteTile");
        QCOMPARE(tiles.size(), 2);
        QCOMPARE(tiles[0]->property("title").toString(), QStringLiteral("이번 주 회의 정리"));
        QCOMPARE(tiles[0]->property("subtitle").toString(), QStringLiteral("녹음 3개 · 2025.03.13 · 회의록"));
        QVERIFY(tiles[0]->property("selected").toBool());
        QCOMPARE(textOf("noteDetailTitle"), QStringLiteral("이번 주 회의 정리"));
        QCOMPARE(textOf("noteDetailSourceLine"), QStringLiteral("AI 완료 녹음 3개를 다시 분석한 2차 정리 문서"));
        // The column draws four branch cards of two items each and six related recordings at most.
        QCOMPARE(findAll("mindMapBranch").size(), 4);
        QCOMPARE(findAll("branchItem").size(), 8);
        QCOMPARE(findAll("relatedRecording").size(), 3);
        QCOMPARE(find("nav-aiNotes")->findChild<QQuickItem *>("navCount")->property("text").toString(),
                 QStringLiteral("2"));
        save(QStringLiteral("ai-notes-selected.png"));

        click(tiles[1]);
        QCOMPARE(textOf("noteDetailTitle"), QStringLiteral("고객 니즈 정리"));
        QVERIFY(findAll("noteTile")[1]->property("selected").toBool());
        // Without a mind map of its own: its decisions and its recording, around its title.
        QCOMPARE(findAll("mindMapBranch").size(), 2);
        QCOMPARE(textOf("mindMapCenterText"), QStringLiteral("고객 니즈 정리"));
        save(QStringLiteral("ai-notes-fallback-mind-map.png"));
    }

    void periodAndModeChipsAndTheRecordingsToUse()
    {
        show();
        QCOMPARE(textOf("periodLabel"), QStringLiteral("3월 1일 ~ 3월 31일"));
        QCOMPARE(textOf("candidateCount"), QStringLiteral("포함할 AI 완료 녹음 4개"));
        QList<QQuickItem *> sources = findAll("sourceTile");
        QCOMPARE(sources.size(), 4);
        QCOMPARE(sources[1]->property("line").toString(), QStringLiteral("03.12 14:00 · AI/마인드맵"));
        QCOMPARE(sources[2]->property("line").toString(), QStringLiteral("03.11 10:05 · 전사"));
        QVERIFY(sources[3]->property("selected").toBool());

        click(sources[3]);
        QVERIFY(!findAll("sourceTile")[3]->property("selected").toBool());

        const QStringList modes{"digest", "meeting", "customer", "tasks"};
        for (int i = 0; i < modes.size(); ++i) {
            click(find(QStringLiteral("modeChip%1").arg(i)));
            QCOMPARE(page()->mode(), NoteMode(i));
            QVERIFY(find(QStringLiteral("modeChip%1").arg(i))->property("selected").toBool());
            save(QStringLiteral("ai-notes-panel-%1.png").arg(modes[i]), panelArea());
        }

        click(find("periodChip1"));
        QCOMPARE(textOf("periodLabel"), QStringLiteral("3월 10일 ~ 3월 16일"));
        // The list lets go of the row that left when it next lays itself out.
        QTRY_COMPARE(findAll("sourceTile").size(), 3);
        click(find("periodChip0"));
        QCOMPARE(textOf("periodLabel"), QStringLiteral("3월 14일"));
        QCOMPARE(textOf("candidateCount"), QStringLiteral("포함할 AI 완료 녹음 1개"));
        QVERIFY(findAll("sourceTile")[0]->property("selected").toBool());
        save(QStringLiteral("ai-notes-panel-today.png"), panelArea());
    }

    void theCalendarDialogPicksARangeByTapsAndPages()
    {
        show();
        click(find("periodChip3"));
        QVERIFY(open("noteDateRangeDialog"));
        QCOMPARE(textOf("rangeMonthTitle"), QStringLiteral("2025년 3월"));
        QCOMPARE(textOf("rangeFooter"), QStringLiteral("날짜를 선택하세요"));
        QVERIFY(!find("rangeApplyButton")->isEnabled());
        QVERIFY(find<QObject>("noteDateRangeDialog")->property("width").toReal() <= 360);

        // March 2025 starts on a Saturday: the 10th is cell 15, the 4th cell 9.
        click(find("rangeDay15"));
        click(find("rangeDay9"));
        QCOMPARE(textOf("rangeFooter"), QStringLiteral("03.04 ~ 03.10 · 녹음 1개"));
        QVERIFY(find("rangeApplyButton")->isEnabled());
        save(QStringLiteral("ai-notes-date-range-dialog.png"));

        click(find("rangePreviousMonth"));
        QCOMPARE(textOf("rangeMonthTitle"), QStringLiteral("2025년 2월"));
        click(find("rangeNextMonth"));
        click(find("rangeNextMonth"));
        QCOMPARE(textOf("rangeMonthTitle"), QStringLiteral("2025년 4월"));
        click(find("rangePreviousMonth"));
        click(find("rangeApplyButton"));
        QTRY_VERIFY(!open("noteDateRangeDialog"));
        QCOMPARE(textOf("periodLabel"), QStringLiteral("3월 4일 ~ 3월 10일"));
        QVERIFY(find("periodChip3")->property("selected").toBool());
        QCOMPARE(textOf("candidateCount"), QStringLiteral("포함할 AI 완료 녹음 1개"));

        // Tapping "직접 선택" again opens it on the range; "✕" keeps the period.
        click(find("periodChip3"));
        QCOMPARE(textOf("rangeFooter"), QStringLiteral("03.04 ~ 03.10 · 녹음 1개"));
        click(find("rangeDay20"));
        click(find("rangeCloseButton"));
        QTRY_VERIFY(!open("noteDateRangeDialog"));
        QCOMPARE(textOf("periodLabel"), QStringLiteral("3월 4일 ~ 3월 10일"));
    }

    void creatingShowsTheNewNoteAndItsBusyButton()
    {
        show();
        backend->generated.id = QStringLiteral("n9");
        backend->generated.title = QStringLiteral("이번 달 종합 정리");
        backend->generated.summary = QStringLiteral("새 요약");
        backend->generateGate.closed = true;
        QQuickItem *button = find("generateNoteButton");
        QCOMPARE(button->property("text").toString(), QStringLiteral("선택한 녹음으로 AI 노트 만들기"));
        click(button);
        QCOMPARE(button->property("text").toString(), QStringLiteral("AI 노트 생성 중"));
        QVERIFY(!button->isEnabled());
        save(QStringLiteral("ai-notes-generating.png"), panelArea());
        backend->generateGate.release();
        settle();
        QTRY_COMPARE(button->property("text").toString(), QStringLiteral("선택한 녹음으로 AI 노트 만들기"));
        // The list builds the new row when it next lays itself out.
        QTRY_COMPARE(findAll("noteTile").first()->property("title").toString(), QStringLiteral("이번 달 종합 정리"));
        QCOMPARE(findAll("noteTile").first()->property("subtitle").toString(),
                 QStringLiteral("녹음 4개 · 2025.03.04-2025.03.14 · 종합 정리"));
        QCOMPARE(textOf("noteDetailTitle"), QStringLiteral("이번 달 종합 정리"));
    }

    void theQuotaMessageAfterARefusedCreate()
    {
        backend->fail << "generate";
        backend->failureMessages.insert("generate", "무료 AI 노트 생성 횟수를 모두 사용했습니다.");
        show();
        click(find("generateNoteButton"));
        QTRY_VERIFY(open("noteCreateFailedDialog"));
        QCOMPARE(textOf("messageDialogMessage"),
                 QStringLiteral("무료 AI 노트 생성 횟수를 모두 사용했습니다.\n맴버쉽 전환 후 계속 이용할 수 있습니다."));
        save(QStringLiteral("ai-notes-quota.png"));
        QVERIFY(!find("generateNoteButton")->isEnabled());
        click(find("messageDialogConfirm"));
        QTRY_VERIFY(find("generateNoteButton")->isEnabled());
    }

    void deletingThroughTheRowsButtonAndItsDialog()
    {
        show();
        click(findAll("noteDeleteButton")[1]);
        QTRY_VERIFY(open("noteDeleteConfirmDialog"));
        QCOMPARE(textOf("messageDialogTitle"), QStringLiteral("AI 노트를 삭제할까요?"));
        QCOMPARE(textOf("messageDialogCancel"), QStringLiteral("취소"));
        QCOMPARE(textOf("messageDialogConfirm"), QStringLiteral("삭제"));
        save(QStringLiteral("ai-notes-delete-confirm.png"));
        click(find("messageDialogConfirm"));
        QTRY_COMPARE(findAll("noteTile").size(), 1);
        QCOMPARE(backend->count("deleteNote"), 1);
        QCOMPARE(find("nav-aiNotes")->findChild<QQuickItem *>("navCount")->property("text").toString(),
                 QStringLiteral("1"));
    }

    // The note list scrolled to its end keeps its place when a note in view is deleted through its
    // row's button and the refresh then brings a new recording, for which the notes are read
    // again, with a new note at the top. The list is never reset.
    void aScrolledNoteListKeepsItsPlace()
    {
        backend->notes.clear();
        for (int i = 0; i < 30; ++i) {
            AiNote note = customerNote();
            note.id = QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0'));
            note.content.title = QStringLiteral("노트 %1").arg(i);
            note.createdAt = at(2025, 3, 10, 9).addSecs(-3600 * i);
            backend->notes.append(note);
        }
        show();
        QQuickItem *list = find("noteList");
        QVERIFY(list);
        QSignalSpy resets(page()->noteRows(), &QAbstractItemModel::modelReset);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTest::qWait(50);
        const QStringList inView = rowsInView(list, "title");
        QVERIFY2(inView.size() >= 2 && inView.last() == QStringLiteral("노트 29"), qPrintable(inView.join(u' ')));

        const QString deleted = inView[inView.size() - 2];
        AiNote fresh = customerNote();
        fresh.id = QStringLiteral("new");
        fresh.content.title = QStringLiteral("새 노트");
        fresh.createdAt = at(2025, 3, 14, 8);
        backend->notes.prepend(fresh);
        click(builtRow(list, "title", deleted)->findChild<QQuickItem *>(QStringLiteral("noteDeleteButton")));
        QTRY_VERIFY(open("noteDeleteConfirmDialog"));
        click(find("messageDialogConfirm"));
        QTRY_COMPARE(page()->noteRows()->rowCount(), 29);
        backend->recordings.prepend(aiRecording("r6", "새 녹음.wav", at(2025, 3, 14, 8, 50)));
        clock->advance(HomeScreenState::refreshInterval);
        QTRY_COMPARE(page()->noteRows()->rowCount(), 30);
        QTest::qWait(50);
        QCOMPARE(page()->noteRows()->value(0, "title").toString(), QStringLiteral("새 노트"));
        QStringList kept = inView;
        kept.removeOne(deleted);
        const QStringList shown = rowsInView(list, "title");
        for (const QString &title : std::as_const(kept))
            QVERIFY2(shown.contains(title), qPrintable(title + QStringLiteral(" not in view: ") + shown.join(u' ')));
        QCOMPARE(resets.size(), 0);
    }

    void pdfAndShareActionsOfTheNote()
    {
        QString savedTitle;
        host->hostChannel(QStringLiteral("corvanta.ai/pdf_export"))
            .setMethodCallHandler([&savedTitle](const engine::MethodCall &call, const engine::MethodResult &result) {
                savedTitle = QString::fromStdString(*call.arguments.find("title")->asString());
                result.success(engine::Value("/home/u/Desktop/이번 주 회의 정리.pdf"));
            });
        show();
        click(find("notePdfButton"));
        QTRY_VERIFY(open("notePdfSavedDialog"));
        QCOMPARE(savedTitle, QStringLiteral("이번 주 회의 정리"));
        QCOMPARE(textOf("messageDialogTitle"), QStringLiteral("PDF를 저장했습니다."));
        QCOMPARE(textOf("messageDialogMessage"), QStringLiteral("/home/u/Desktop/이번 주 회의 정리.pdf"));
        save(QStringLiteral("ai-notes-pdf-saved.png"));
        click(find("messageDialogConfirm"));
        QTRY_VERIFY(!open("notePdfSavedDialog"));

        // "다시 생성" starts nothing.
        click(find("noteRegenerateButton"));
        QCOMPARE(backend->count("generate"), 0);
        QVERIFY(!shown("messageDialogTitle"));

        click(find("noteShareButton"));
        QCOMPARE(home->section(), WorkspaceSection::shares);
        QCOMPARE(home->pendingShareTarget()->subtitle, QStringLiteral("AI 완료 녹음 3개 · 녹음 3개 · 2025.03.13 · 회의록"));
    }

    void theEnlargedViewShowsTextAndALargeMindMap()
    {
        show();
        click(find("noteEnlargeButton"));
        QTRY_VERIFY(open("noteEnlargedDialog"));
        QCOMPARE(textOf("enlargedHeaderTitle"), QStringLiteral("이번 주 회의 정리"));
        QCOMPARE(textOf("enlargedSubtitle"), QStringLiteral("녹음 3개 · 2025.03.13 · 회의록"));
        QQuickItem *mindMap = find("enlargedMindMap");
        QVERIFY(mindMap);
        QCOMPARE(findAll("mindMapBranch", mindMap).size(), 8);
        QCOMPARE(findAll("branchItem", mindMap).size(), 32);
        save(QStringLiteral("ai-notes-enlarged.png"));
        click(find("enlargedCloseButton"));
        QTRY_VERIFY(!open("noteEnlargedDialog"));
    }

    void withoutNotesOrCandidatesThePageSaysSo()
    {
        backend->notes.clear();
        backend->recordings = {makeRecording("v1", "음성만.wav", at(2025, 3, 13, 16, 20))};
        show();
        QCOMPARE(find("noteListHint")->property("message").toString(), QStringLiteral("아직 생성된 AI 노트가 없습니다."));
        QVERIFY(shown("noteDetailHint"));
        QVERIFY(shown("noCandidatesHint"));
        QCOMPARE(textOf("candidateCount"), QStringLiteral("포함할 AI 완료 녹음 0개"));
        QVERIFY(!find("generateNoteButton")->isEnabled());
        save(QStringLiteral("ai-notes-empty.png"));
    }
};

QTEST_MAIN(TestAiNotesViews)
#include "test_ai_notes_views.moc"
