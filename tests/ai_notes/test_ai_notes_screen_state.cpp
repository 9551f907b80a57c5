// The AI notes page's rules over a home screen fed by a scripted backend and a clock moved by hand:
// loading the notes, periods and the recordings they offer, the selection, creating and
// deleting notes with their dialogs, and what the home screen is told.
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "fake_workspace.h"
#include "workspace/ai_notes/ai_notes_screen_state.h"
#include "ui/dialog_request.h"
#include "workspace/home_screen/home_screen_state.h"
#include "workspace/ai_notes/note_date_range_dialog_state.h"
#include "workspace_fixtures.h"

using fake_workspace::FakeBackend;
using fake_workspace::FakeClock;
using fake_workspace::settle;

namespace {

CloudRecording aiRecording(const QString &id, const QDateTime &recordedAt)
{
    return makeRecording(id, id + QStringLiteral(".wav"), recordedAt, 1048576, true);
}

// Wednesday 12 March 2025 at 09:00, and recordings around it in the workspace's order.
QList<CloudRecording> workspaceRecordings()
{
    return {
        aiRecording("a1", at(2025, 3, 12, 8)),
        makeRecording("v1", "음성만.wav", at(2025, 3, 12, 7)),
        aiRecording("a2", at(2025, 3, 11, 10)),
        aiRecording("a3", at(2025, 3, 10, 0)),
        aiRecording("a4", QDateTime(QDate(2025, 3, 9), QTime(23, 59, 59, 500))),
        aiRecording("a5", at(2025, 3, 5, 9)),
        aiRecording("a6", at(2025, 3, 4, 9)),
        aiRecording("a7", at(2025, 3, 2, 9)),
        aiRecording("a8", at(2025, 3, 1, 0)),
        aiRecording("p1", QDateTime(QDate(2025, 2, 28), QTime(23, 59, 59))),
    };
}

AiNote storedNote(const QString &id, const QString &title, const QStringList &sources, const QString &mode,
                  const QDateTime &createdAt)
{
    AiNote note;
    note.id = id;
    note.content.id = id;
    note.content.title = title;
    note.content.summary = title + QStringLiteral(" 요약");
    note.sourceRecordingIds = sources;
    note.sourceCount = sources.size();
    note.mode = mode;
    note.createdAt = createdAt;
    return note;
}

struct AskedDialog {
    QString kind;
    QPointer<DialogRequest> request;
    QPointer<NoteDateRangeDialogState> range;
};

// A started home screen and the page over it, with every dialog the page asks for recorded.
struct Page {
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<HomeScreenState> home;
    std::unique_ptr<AiNotesScreenState> page;
    QList<AskedDialog> dialogs;

    explicit Page(const QDateTime &now = at(2025, 3, 12, 9)) : clock(std::make_shared<FakeClock>(now))
    {
        backend->recordings = workspaceRecordings();
        backend->notes = {storedNote("n1", "이번 주 회의록", {"a2", "a1", "gone"}, "meeting", at(2025, 3, 12, 8, 30)),
                          storedNote("n2", "고객 니즈", {"a5"}, "customer", at(2025, 3, 6, 19)),
                          storedNote("n3", "옛 정리", {}, "unknown-mode", at(2025, 2, 27, 9))};
    }

    void open()
    {
        home = std::make_unique<HomeScreenState>(backend, clock);
        home->start();
        settle();
        page = std::make_unique<AiNotesScreenState>();
        QObject::connect(page.get(), &AiNotesScreenState::createFailed, [this](DialogRequest *r) { record("create", r); });
        QObject::connect(page.get(), &AiNotesScreenState::deletionConfirmationRequested,
                         [this](DialogRequest *r) { record("confirm", r); });
        QObject::connect(page.get(), &AiNotesScreenState::deletionFailed, [this](DialogRequest *r) { record("delete", r); });
        QObject::connect(page.get(), &AiNotesScreenState::dateRangeRequested,
                         [this](DialogRequest *r, NoteDateRangeDialogState *d) { dialogs.append({"range", r, d}); });
        page->setHomeScreen(home.get());
        settle();
        backend->calls.clear();
    }

    void record(const char *kind, DialogRequest *request) { dialogs.append({QString::fromLatin1(kind), request, nullptr}); }

    // Answers the oldest open dialog and lets the page go on.
    AskedDialog answer(const QVariant &value = QVariant())
    {
        AskedDialog asked = dialogs.takeFirst();
        if (asked.request)
            asked.request->answer(value);
        settle();
        return asked;
    }

    QStringList titles() const
    {
        QStringList titles;
        for (const NoteItem &note : page->notes())
            titles << note.title;
        return titles;
    }

    QStringList candidateIds() const
    {
        QStringList ids;
        for (const CloudRecording &recording : page->candidateRecordings())
            ids << recording.id;
        return ids;
    }

    void pick(NotePeriod period)
    {
        page->pickPeriod(period);
        settle();
    }
};

} // namespace

class TestAiNotesScreenState : public QObject {
    Q_OBJECT

private slots:
    void enteringLoadsTheNotesAsRowsAndTellsTheHomeScreenTheirCount()
    {
        Page p;
        p.backend->notes.append(storedNote("n4", "넷째", {}, "tasks", at(2025, 1, 1)));
        p.open();
        QCOMPARE(p.titles(), (QStringList{"이번 주 회의록", "고객 니즈", "옛 정리", "넷째"}));
        QCOMPARE(p.home->aiNoteCount(), 4);
        QCOMPARE(p.page->shownIndex(), 0);
        QCOMPARE(p.page->listHint(), QString());

        const NoteItem first = p.page->notes().first();
        QCOMPARE(first.subtitle, QStringLiteral("녹음 3개 · 2025.03.12 · 회의록"));
        QCOMPARE(first.sourceCount, 3);
        // Only the recordings the workspace knows, oldest first.
        QCOMPARE(first.recordings.size(), 2);
        QCOMPARE(first.recordings[0].id, QStringLiteral("a2"));
        QCOMPARE(first.recordings[1].id, QStringLiteral("a1"));
        QCOMPARE(p.page->notes()[2].subtitle, QStringLiteral("녹음 0개 · 2025.02.27 · 종합 정리"));
        QCOMPARE(p.page->notes()[2].recordings.size(), 0);

        QCOMPARE(p.page->noteRows()->rowCount(), 4);
        QCOMPARE(p.page->noteRows()->value(0, "selected").toBool(), true);
        QCOMPARE(p.page->detail()->title(), QStringLiteral("이번 주 회의록"));
    }

    void theListHintFollowsTheWorkspaceLoadingNotTheNotesLoad()
    {
        Page p;
        p.backend->syncGate.closed = true;
        p.backend->notes.clear();
        p.home = std::make_unique<HomeScreenState>(p.backend, p.clock);
        p.home->start();
        settle();
        AiNotesScreenState page;
        page.setHomeScreen(p.home.get());
        settle();
        QVERIFY(p.home->loading());
        QCOMPARE(page.listHint(), QStringLiteral("AI 완료 녹음 목록을 불러오는 중입니다."));
        p.backend->syncGate.release();
        settle();
        QCOMPARE(page.listHint(), QStringLiteral("아직 생성된 AI 노트가 없습니다."));
        QVERIFY(!page.detail()->hasNote());
    }

    void aFailedLoadKeepsTheListAndSaysNothing()
    {
        Page p;
        p.open();
        p.page->selectNote(2);
        p.backend->fail << "notes";
        p.backend->notes.clear();
        auto loading = p.page->loadNotes();
        settle();
        QCOMPARE(p.titles().size(), 3);
        QCOMPARE(p.page->shownIndex(), 2);
        QVERIFY(!p.page->loadingNotes());
        QVERIFY(p.dialogs.isEmpty());
    }

    void theFirstVisitChoosesThisMonthAndPreselectsSixInWorkspaceOrder()
    {
        Page p;
        p.open();
        QCOMPARE(p.page->period(), NotePeriod::month);
        QCOMPARE(p.page->mode(), NoteMode::digest);
        QCOMPARE(p.page->periodLabel(), QStringLiteral("3월 1일 ~ 3월 31일"));
        QCOMPARE(p.candidateIds(), (QStringList{"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"}));
        QCOMPARE(p.page->selectedRecordingIds(), (QStringList{"a1", "a2", "a3", "a4", "a5", "a6"}));
        QCOMPARE(p.page->candidateCountText(), QStringLiteral("포함할 AI 완료 녹음 8개"));
        QVERIFY(p.page->canGenerate());
        QCOMPARE(p.page->candidateRows()->value(6, "selected").toBool(), false);
        QCOMPARE(p.page->candidateRows()->value(0, "line").toString(), QStringLiteral("03.12 08:00 · AI"));
    }

    void periodRanges_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("period");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::newRow("today") << at(2025, 3, 12, 9) << int(NotePeriod::today) << at(2025, 3, 12)
                               << QDateTime(QDate(2025, 3, 12), QTime(23, 59, 59));
        QTest::newRow("week on a Wednesday") << at(2025, 3, 12, 9) << int(NotePeriod::week) << at(2025, 3, 10)
                                             << QDateTime(QDate(2025, 3, 16), QTime(23, 59, 59));
        QTest::newRow("week on a Sunday night") << at(2025, 3, 16, 23, 30) << int(NotePeriod::week) << at(2025, 3, 10)
                                                << QDateTime(QDate(2025, 3, 16), QTime(23, 59, 59));
        QTest::newRow("week on a Monday morning") << at(2025, 3, 10, 0) << int(NotePeriod::week) << at(2025, 3, 10)
                                                  << QDateTime(QDate(2025, 3, 16), QTime(23, 59, 59));
        QTest::newRow("January") << at(2025, 1, 15) << int(NotePeriod::month) << at(2025, 1, 1)
                                 << QDateTime(QDate(2025, 1, 31), QTime(23, 59, 59));
        QTest::newRow("leap February") << at(2024, 2, 10) << int(NotePeriod::month) << at(2024, 2, 1)
                                       << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59));
        QTest::newRow("December") << at(2025, 12, 31, 23) << int(NotePeriod::month) << at(2025, 12, 1)
                                  << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59));
    }

    void periodRanges()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, period);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        Page p(now);
        p.open();
        p.pick(NotePeriod(period));
        const std::optional<NoteRange> range = p.page->periodRange();
        QVERIFY(range);
        QCOMPARE(range->start, start);
        QCOMPARE(range->end, end);
    }

    void candidatesIncludeBothEndsToTheSecond()
    {
        Page p;
        p.open();
        p.pick(NotePeriod::week);
        // a3 at Monday 00:00:00 is in; a4 half a second before it is not.
        QCOMPARE(p.candidateIds(), (QStringList{"a1", "a2", "a3"}));
        p.page->setHomeScreen(nullptr);
        QCOMPARE(p.page->candidateRecordings().size(), 0);
    }

    void aLastSecondRecordingHalfASecondLateIsOutside()
    {
        Page p(at(2025, 3, 9, 12));
        p.open();
        p.pick(NotePeriod::today);
        // a4 is at 23:59:59.500 of the day, after its last whole second.
        QCOMPARE(p.candidateIds(), QStringList());
        QCOMPARE(p.page->candidateCountText(), QStringLiteral("포함할 AI 완료 녹음 0개"));
        QVERIFY(!p.page->canGenerate());
        auto generating = p.page->generateNote();
        settle();
        QCOMPARE(p.backend->count("generate"), 0);
    }

    void aNarrowerPeriodDropsWhatFallsOutsideAndRefillsWhenNothingStays()
    {
        Page p;
        p.open();
        p.pick(NotePeriod::week);
        QCOMPARE(p.page->selectedRecordingIds(), (QStringList{"a1", "a2", "a3"}));

        // Only a1 selected, then "today": a1 stays.
        p.page->toggleRecording(workspaceRecordings()[2]);
        p.page->toggleRecording(workspaceRecordings()[3]);
        QCOMPARE(p.page->selectedRecordingIds(), QStringList{"a1"});
        p.pick(NotePeriod::today);
        QCOMPARE(p.page->selectedRecordingIds(), QStringList{"a1"});

        // a5 alone under this month, then "this week": nothing stays, so the week's first ones.
        p.pick(NotePeriod::month);
        p.page->toggleRecordingById("a5");
        p.page->toggleRecordingById("a1");
        QCOMPARE(p.page->selectedRecordingIds(), QStringList{"a5"});
        p.pick(NotePeriod::week);
        QCOMPARE(p.page->selectedRecordingIds(), (QStringList{"a1", "a2", "a3"}));
    }

    void unselectingTheLastRecordingSelectsTheFirstSixAgain()
    {
        Page p;
        p.open();
        p.pick(NotePeriod::today);
        QCOMPARE(p.page->selectedRecordingIds(), QStringList{"a1"});
        p.page->toggleRecordingById("a1");
        QCOMPARE(p.page->selectedRecordingIds(), QStringList{"a1"});
        p.pick(NotePeriod::month);
        p.page->toggleRecordingById("a7");
        QCOMPARE(p.page->selectedRecordingIds(), (QStringList{"a1", "a7"}));
        p.page->toggleRecordingById("a1");
        QCOMPARE(p.page->selectedRecordingIds(), QStringList{"a7"});
        QCOMPARE(p.page->candidateRows()->value(6, "selected").toBool(), true);
        QCOMPARE(p.page->candidateRows()->value(0, "selected").toBool(), false);
        // A recording that is not a candidate cannot be toggled in.
        p.page->toggleRecordingById("p1");
        p.page->toggleRecordingById("v1");
        QCOMPARE(p.page->selectedRecordingIds(), QStringList{"a7"});
    }

    void theCustomPeriodAsksForARangeAndKeepsThePreviousOneWhenDismissed()
    {
        Page p;
        p.open();
        p.pick(NotePeriod::week);
        p.page->pickPeriod(NotePeriod::custom);
        QCOMPARE(p.dialogs.size(), 1);
        QCOMPARE(p.dialogs[0].kind, QStringLiteral("range"));
        NoteDateRangeDialogState *dialog = p.dialogs[0].range;
        QVERIFY(dialog);
        // No range yet: today's month, and a dot on every day with an AI-complete recording.
        QCOMPARE(dialog->monthTitle(), QStringLiteral("2025년 3월"));
        QCOMPARE(dialog->footerText(), QStringLiteral("날짜를 선택하세요"));
        QStringList dotted;
        for (int i = 0; i < 42; ++i) {
            if (dialog->cells()->value(i, "hasRecording").toBool())
                dotted << dialog->cells()->value(i, "date").toString();
        }
        QCOMPARE(dotted, (QStringList{"2025-02-28", "2025-03-01", "2025-03-02", "2025-03-04", "2025-03-05",
                                      "2025-03-09", "2025-03-10", "2025-03-11", "2025-03-12"}));

        dialog->dismiss();
        settle();
        QCOMPARE(p.page->period(), NotePeriod::week);
        QCOMPARE(p.page->customRange(), std::nullopt);
        QCOMPARE(p.page->selectedRecordingIds(), (QStringList{"a1", "a2", "a3"}));
    }

    void anAppliedRangeBecomesTheCustomPeriodAndReopensWithIt()
    {
        Page p;
        p.open();
        p.page->pickPeriod(NotePeriod::custom);
        NoteDateRangeDialogState *dialog = p.dialogs.takeFirst().range;
        dialog->tapDay(QDate(2025, 3, 9));
        dialog->tapDay(QDate(2025, 3, 4));
        QCOMPARE(dialog->footerText(), QStringLiteral("03.04 ~ 03.09 · 녹음 3개"));
        dialog->apply();
        settle();
        QCOMPARE(p.page->period(), NotePeriod::custom);
        QCOMPARE(p.page->customRange(), std::optional(NoteRange{at(2025, 3, 4), at(2025, 3, 9)}));
        QCOMPARE(p.page->periodLabel(), QStringLiteral("3월 4일 ~ 3월 9일"));
        // The end day counts to its last second: a4 at 23:59:59.500 stays outside.
        QCOMPARE(p.candidateIds(), (QStringList{"a5", "a6"}));
        QCOMPARE(p.page->selectedRecordingIds(), (QStringList{"a5", "a6"}));

        // Choosing it again opens the dialog on the current range.
        p.page->pickPeriod(NotePeriod::custom);
        dialog = p.dialogs.takeFirst().range;
        QCOMPARE(dialog->rangeStart(), std::optional(QDate(2025, 3, 4)));
        QCOMPARE(dialog->rangeEnd(), std::optional(QDate(2025, 3, 9)));
        dialog->tapDay(QDate(2025, 3, 12));
        dialog->apply();
        settle();
        QCOMPARE(p.page->periodLabel(), QStringLiteral("3월 12일"));
        QCOMPARE(p.candidateIds(), QStringList{"a1"});

        // Any other period drops the range.
        p.pick(NotePeriod::today);
        QCOMPARE(p.page->customRange(), std::nullopt);
    }

    void creatingPutsTheServersNoteOnTopAndRefreshesTheHomeScreen()
    {
        Page p;
        p.open();
        p.page->selectNote(2);
        p.page->selectModeAt(1);
        p.page->toggleRecordingById("a1");
        p.page->toggleRecordingById("a3");
        p.page->toggleRecordingById("a4");
        p.page->toggleRecordingById("a6");
        QCOMPARE(p.page->selectedRecordingIds(), (QStringList{"a2", "a5"}));
        p.backend->generated.id = QStringLiteral("new-note");
        p.backend->generated.title = QStringLiteral("이번 달 회의록");
        p.backend->generated.summary = QStringLiteral("요약");
        p.backend->generated.themes = {QStringLiteral("주제")};
        p.backend->generated.decisions = QStringLiteral("- 결정");
        p.backend->generateGate.closed = true;
        QSignalSpy viewChanges(p.page.get(), &AiNotesScreenState::viewChanged);

        auto generating = p.page->generateNote();
        settle();
        QVERIFY(p.page->generating());
        QVERIFY(!p.page->canGenerate());
        QCOMPARE(p.page->generateLabel(), QStringLiteral("AI 노트 생성 중"));
        // A second press while one runs sends nothing.
        auto again = p.page->generateNote();
        settle();
        QCOMPARE(p.backend->generateCalls.size(), 1);
        QCOMPARE(p.backend->generateCalls[0].recordingIds, (QStringList{"a5", "a2"}));
        QCOMPARE(p.backend->generateCalls[0].period, QStringLiteral("month"));
        QCOMPARE(p.backend->generateCalls[0].mode, QStringLiteral("meeting"));

        p.backend->calls.clear();
        p.backend->notes.prepend(storedNote("new-note", "이번 달 회의록", {"a5", "a2"}, "meeting", at(2025, 3, 12, 9)));
        p.backend->generateGate.release();
        settle();
        QVERIFY(!p.page->generating());
        QCOMPARE(p.page->generateLabel(), QStringLiteral("선택한 녹음으로 AI 노트 만들기"));
        QCOMPARE(p.titles().first(), QStringLiteral("이번 달 회의록"));
        QCOMPARE(p.page->shownIndex(), 0);
        const NoteItem created = p.page->notes().first();
        QCOMPARE(created.id, std::optional<QString>(QStringLiteral("new-note")));
        QCOMPARE(created.subtitle, QStringLiteral("녹음 2개 · 2025.03.05-2025.03.11 · 회의록"));
        QCOMPARE(created.sourceCount, 2);
        QCOMPARE(created.recordings.size(), 2);
        QCOMPARE(created.decisions, QStringLiteral("- 결정"));
        QCOMPARE(p.page->detail()->title(), QStringLiteral("이번 달 회의록"));
        QVERIFY(p.dialogs.isEmpty());
        // The home screen reloads (no membership sync) and ends with the cloud's count.
        QVERIFY(p.backend->calls.contains("recordings"));
        QVERIFY(!p.backend->calls.contains("sync"));
        QCOMPARE(p.home->aiNoteCount(), 4);
        QVERIFY(viewChanges.size() > 0);
    }

    void theNewNoteIsLabelledWithTheModeItWasMadeIn()
    {
        Page p;
        p.open();
        p.page->selectMode(NoteMode::tasks);
        p.backend->generated.title = QStringLiteral("할 일");
        p.backend->generateGate.closed = true;
        auto generating = p.page->generateNote();
        settle();
        p.page->selectMode(NoteMode::customer);
        p.backend->generateGate.release();
        settle();
        QCOMPARE(p.backend->generateCalls[0].mode, QStringLiteral("tasks"));
        QVERIFY(p.page->notes().first().subtitle.endsWith(QStringLiteral(" · 할 일 추출")));
        QCOMPARE(p.page->notes().first().id, std::nullopt);
    }

    void aFailedCreateShowsOneOfTwoTextsAndKeepsTheListUntilClosed_data()
    {
        QTest::addColumn<QString>("serverMessage");
        QTest::addColumn<QString>("shown");
        const QString quota = QStringLiteral("무료 AI 노트 생성 횟수를 모두 사용했습니다.\n맴버쉽 전환 후 계속 이용할 수 있습니다.");
        QTest::newRow("allowance used up") << "무료 AI 노트 생성 횟수를 모두 사용했습니다. 맴버쉽으로 계속 이용할 수 있어요." << quota;
        QTest::newRow("count word alone") << "요청 횟수 초과" << quota;
        QTest::newRow("server error") << "서버 오류" << "잠시 후 다시 시도해 주세요.";
    }

    void aFailedCreateShowsOneOfTwoTextsAndKeepsTheListUntilClosed()
    {
        QFETCH(QString, serverMessage);
        QFETCH(QString, shown);
        Page p;
        p.open();
        p.page->selectNote(1);
        p.backend->fail << "generate";
        p.backend->failureMessages.insert("generate", serverMessage);
        auto generating = p.page->generateNote();
        settle();

        QCOMPARE(p.dialogs.size(), 1);
        QCOMPARE(p.dialogs[0].kind, QStringLiteral("create"));
        QCOMPARE(p.dialogs[0].request->title(), QStringLiteral("AI 노트를 생성하지 못했습니다."));
        QCOMPARE(p.dialogs[0].request->message(), shown);
        // Busy until the dialog is closed; nothing else changed.
        QVERIFY(p.page->generating());
        QCOMPARE(p.titles().size(), 3);
        QCOMPARE(p.page->shownIndex(), 1);
        QCOMPARE(p.home->aiNoteCount(), 3);
        p.answer();
        QVERIFY(!p.page->generating());
    }

    void deletingAsksFirstAndOnlyYesDeletes()
    {
        Page p;
        p.open();
        p.page->deleteNoteAt(1);
        settle();
        QCOMPARE(p.dialogs.size(), 1);
        QCOMPARE(p.dialogs[0].request->title(), QStringLiteral("AI 노트를 삭제할까요?"));
        QCOMPARE(p.dialogs[0].request->message(),
                 QStringLiteral("고객 니즈\n\n삭제하면 클라우드에 저장된 AI 노트도 함께 삭제됩니다."));
        p.answer(false);
        QCOMPARE(p.backend->count("deleteNote"), 0);

        // Closing it any other way answers nothing.
        p.page->deleteNoteAt(1);
        settle();
        p.answer();
        QCOMPARE(p.backend->count("deleteNote"), 0);
        QCOMPARE(p.titles().size(), 3);

        p.page->deleteNoteAt(1);
        settle();
        p.answer(true);
        QCOMPARE(p.backend->count("deleteNote"), 1);
        QCOMPARE(p.titles(), (QStringList{"이번 주 회의록", "옛 정리"}));
        QCOMPARE(p.home->aiNoteCount(), 2);
        QVERIFY(p.backend->calls.contains("recordings"));
    }

    void deletingTheShownLastNoteMovesToTheNewLastAndTheOnlyOneLeavesTheHint()
    {
        Page p;
        p.open();
        p.page->selectNote(2);
        p.page->deleteNoteAt(2);
        settle();
        p.answer(true);
        QCOMPARE(p.page->shownIndex(), 1);
        QCOMPARE(p.page->detail()->title(), QStringLiteral("고객 니즈"));

        p.page->deleteNoteAt(0);
        settle();
        p.answer(true);
        p.page->deleteNoteAt(0);
        settle();
        p.answer(true);
        QCOMPARE(p.page->notes().size(), 0);
        QCOMPARE(p.page->shownIndex(), -1);
        QCOMPARE(p.page->listHint(), QStringLiteral("아직 생성된 AI 노트가 없습니다."));
        QVERIFY(!p.page->detail()->hasNote());
    }

    void aFailedDeleteSaysSoAndKeepsTheNote()
    {
        Page p;
        p.open();
        p.backend->fail << "deleteNote";
        p.page->deleteNoteAt(0);
        settle();
        p.answer(true);
        QCOMPARE(p.dialogs.size(), 1);
        QCOMPARE(p.dialogs[0].kind, QStringLiteral("delete"));
        QCOMPARE(p.dialogs[0].request->title(), QStringLiteral("AI 노트를 삭제하지 못했습니다."));
        QCOMPARE(p.dialogs[0].request->message(), QStringLiteral("잠시 후 다시 시도해 주세요."));
        QCOMPARE(p.titles().size(), 3);
        QCOMPARE(p.home->aiNoteCount(), 3);
        p.answer();
    }

    void aCreatedNoteWithoutAnIdCannotBeDeletedButAnEmptyIdGoesToTheServer()
    {
        Page p;
        p.backend->notes = {storedNote("", "빈 아이디", {}, "digest", at(2025, 3, 1))};
        p.open();
        p.backend->generated.title = QStringLiteral("아이디 없음");
        auto generating = p.page->generateNote();
        settle();
        QCOMPARE(p.page->notes().first().id, std::nullopt);
        p.page->deleteNoteAt(0);
        settle();
        QVERIFY(p.dialogs.isEmpty());

        p.page->deleteNoteAt(1);
        settle();
        p.answer(true);
        QCOMPARE(p.backend->count("deleteNote"), 1);
        QCOMPARE(p.titles(), QStringList{"아이디 없음"});
    }

    void aRecordingCountChangeReloadsTheNotesAndOtherChangesDoNot()
    {
        Page p;
        p.open();
        p.page->selectNote(2);
        // Same number of recordings, one renamed: rows stay, no load.
        p.backend->recordings[0].fileName = QStringLiteral("바뀐 이름.wav");
        p.home->reload(false);
        settle();
        QCOMPARE(p.backend->count("notes"), 1); // the home screen's own count load
        QCOMPARE(p.page->shownIndex(), 2);

        // One recording more: the page reads its notes again and shows the first.
        p.backend->calls.clear();
        p.backend->recordings.append(aiRecording("a9", at(2025, 3, 3, 12)));
        p.home->reload(false);
        settle();
        QCOMPARE(p.backend->count("notes"), 2);
        QCOMPARE(p.page->shownIndex(), 0);
        QVERIFY(p.candidateIds().contains("a9"));
    }

    void thePageGoneBeforeAnAnswerChangesNothingAndShowsNothing()
    {
        Page p;
        p.open();
        p.backend->generateGate.closed = true;
        auto generating = p.page->generateNote();
        settle();
        p.page->pickPeriod(NotePeriod::custom);
        p.page->deleteNoteAt(0);
        settle();
        const int asked = int(p.dialogs.size());
        p.page.reset();
        settle();
        p.backend->generateGate.release();
        settle();
        QCOMPARE(int(p.dialogs.size()), asked);
        for (const AskedDialog &dialog : p.dialogs)
            QVERIFY(!dialog.request);
        QCOMPARE(p.home->aiNoteCount(), 3);
    }
};

QTEST_GUILESS_MAIN(TestAiNotesScreenState)
#include "test_ai_notes_screen_state.moc"
