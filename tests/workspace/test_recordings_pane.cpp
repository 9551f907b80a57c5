// The recordings section's selection rules and the rows its lists and calendar draw.
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "fake_workspace.h"
#include "workspace/recordings/recordings_pane_state.h"
#include "workspace_fixtures.h"

using fake_workspace::FakeClock;

namespace {

// The home screen's order: latest day first, earliest time first within a day.
QList<CloudRecording> sample()
{
    return {makeRecording("a", "아침.wav", at(2025, 3, 13, 9, 0), 1572864, true),
            makeRecording("b", "점심.wav", at(2025, 3, 13, 12, 30)),
            makeRecording("c", "저녁.wav", at(2025, 3, 13, 19, 45)),
            makeRecording("d", "지난달.wav", at(2025, 2, 27, 10, 0))};
}

struct Pane {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(at(2025, 3, 14, 9));
    RecordingsPaneState state;

    explicit Pane(QList<CloudRecording> recordings)
    {
        state.setClock(clock);
        state.setRecordings(std::move(recordings));
    }

    QStringList column(RowListModel *model, const QByteArray &role) const
    {
        QStringList values;
        for (int i = 0; i < model->rowCount(); ++i)
            values << model->value(i, role).toString();
        return values;
    }

    QString selectedId() const { return state.selectedRecording() ? state.selectedRecording()->id : QString(); }
};

} // namespace

class TestRecordingsPane : public QObject {
    Q_OBJECT

private slots:
    void startsOnTheFirstRecordingItsDayAndMonth()
    {
        Pane pane(sample());
        QCOMPARE(pane.selectedId(), QStringLiteral("a"));
        QCOMPARE(pane.state.selectedDay(), QDate(2025, 3, 13));
        QCOMPARE(pane.state.visibleMonth(), QDate(2025, 3, 1));
        QCOMPARE(pane.state.monthTitle(), QStringLiteral("2025년 3월"));
        QCOMPARE(pane.state.dayHeading(), QStringLiteral("2025.03.13 녹음"));
        QCOMPARE(pane.state.dayCountText(), QStringLiteral("3개"));
    }

    void rowsCarryTitlesTimesSizesAndTheSelection()
    {
        Pane pane(sample());
        RowListModel *recent = pane.state.recentRows();
        QCOMPARE(pane.column(recent, "title"), (QStringList{"아침", "점심", "저녁", "지난달"}));
        QCOMPARE(pane.column(recent, "subtitle"),
                 (QStringList{"3.13 09:00 · 1.5MB · AI 완료", "3.13 12:30 · 1MB · 음성", "3.13 19:45 · 1MB · 음성",
                              "2.27 10:00 · 1MB · 음성"}));
        QCOMPARE(pane.column(recent, "selected"), (QStringList{"true", "false", "false", "false"}));
        QCOMPARE(pane.column(pane.state.dayRows(), "subtitle"),
                 (QStringList{"09:00 · 1.5MB · AI 완료", "12:30 · 1MB · 음성", "19:45 · 1MB · 음성"}));
        QVERIFY(pane.state.recentHint().isEmpty());
        QVERIFY(pane.state.dayHint().isEmpty());
    }

    // Each row is titled from its own name, also when the cloud answers one id twice.
    void dayRowsAreTitledFromTheirOwnNames()
    {
        QList<CloudRecording> twice = sample();
        twice[1].id = QStringLiteral("a");
        Pane pane(twice);
        QCOMPARE(pane.column(pane.state.dayRows(), "title"), (QStringList{"아침", "점심", "저녁"}));
        QCOMPARE(pane.column(pane.state.recentRows(), "title"), (QStringList{"아침", "점심", "저녁", "지난달"}));
    }

    void anEmptyListShowsHintsTodayAndNoRecording()
    {
        Pane pane({});
        QVERIFY(!pane.state.selectedRecording());
        QVERIFY(!pane.state.hasSelectedRecording());
        QCOMPARE(pane.state.selectedDay(), QDate(2025, 3, 14));
        QCOMPARE(pane.state.visibleMonth(), QDate(2025, 3, 1));
        QCOMPARE(pane.state.recentHint(), QStringLiteral("아직 클라우드로 전송된 녹음이 없습니다."));
        QCOMPARE(pane.state.dayHint(), QStringLiteral("선택한 날짜의 녹음이 없습니다."));
        QCOMPARE(pane.state.dayCountText(), QStringLiteral("0개"));
    }

    void whileLoadingBothListsSayTheyAreLoading()
    {
        Pane pane({});
        pane.state.setLoading(true);
        QCOMPARE(pane.state.recentHint(), QStringLiteral("클라우드 녹음 목록을 불러오는 중입니다."));
        QCOMPARE(pane.state.dayHint(), QStringLiteral("달력 녹음 목록을 불러오는 중입니다."));
        QCOMPARE(pane.state.dayCountText(), QStringLiteral("불러오는 중"));
    }

    void theFirstRecordingsAfterAnEmptyStartTakeTheSelection()
    {
        Pane pane({});
        pane.state.selectDay(QDate(2025, 1, 5));
        pane.state.setRecordings(sample());
        QCOMPARE(pane.selectedId(), QStringLiteral("a"));
        QCOMPARE(pane.state.selectedDay(), QDate(2025, 3, 13));
        QCOMPARE(pane.state.visibleMonth(), QDate(2025, 3, 1));
    }

    void deletingTheSelectedRecordingSelectsTheFirstAndKeepsTheDay()
    {
        Pane pane(sample());
        pane.state.selectRecording(QStringLiteral("d"));
        QCOMPARE(pane.state.visibleMonth(), QDate(2025, 2, 1));
        QList<CloudRecording> rest = sample();
        rest.removeLast();
        pane.state.setRecordings(rest);
        QCOMPARE(pane.state.selectedRecordingId(), QStringLiteral("a"));
        QCOMPARE(pane.state.selectedDay(), QDate(2025, 2, 27));
        QCOMPARE(pane.state.visibleMonth(), QDate(2025, 2, 1));

        // A refresh that still lists the selected recording keeps it.
        pane.state.selectRecording(QStringLiteral("c"));
        pane.state.setRecordings(rest);
        QCOMPARE(pane.state.selectedRecordingId(), QStringLiteral("c"));

        pane.state.setRecordings({});
        QVERIFY(pane.state.selectedRecordingId().isEmpty());
        QVERIFY(!pane.state.selectedRecording());
    }

    void aDaySelectsItsEarliestRecording()
    {
        QList<CloudRecording> shuffled = sample();
        std::swap(shuffled[0], shuffled[2]);
        Pane pane(shuffled);
        pane.state.selectDay(QDate(2025, 2, 27));
        QCOMPARE(pane.selectedId(), QStringLiteral("d"));
        pane.state.selectDay(QDate(2025, 3, 13));
        QCOMPARE(pane.selectedId(), QStringLiteral("a"));
        QCOMPARE(pane.column(pane.state.dayRows(), "recordingId"), (QStringList{"a", "b", "c"}));
    }

    void aDayWithoutRecordingsKeepsTheRecordingShown()
    {
        Pane pane(sample());
        pane.state.selectRecording(QStringLiteral("b"));
        pane.state.selectDay(QDate(2025, 3, 1));
        QCOMPARE(pane.selectedId(), QStringLiteral("b"));
        QCOMPARE(pane.state.dayHint(), QStringLiteral("선택한 날짜의 녹음이 없습니다."));
        QCOMPARE(pane.state.dayRows()->rowCount(), 0);
    }

    void choosingARowMovesTheCalendarToItsDay()
    {
        Pane pane(sample());
        pane.state.changeMonth(3);
        pane.state.selectRecording(QStringLiteral("d"));
        QCOMPARE(pane.state.selectedDay(), QDate(2025, 2, 27));
        QCOMPARE(pane.state.visibleMonth(), QDate(2025, 2, 1));
        QCOMPARE(pane.column(pane.state.recentRows(), "selected"), (QStringList{"false", "false", "false", "true"}));
        // An unknown id changes nothing.
        pane.state.selectRecording(QStringLiteral("gone"));
        QCOMPARE(pane.selectedId(), QStringLiteral("d"));
    }

    void monthButtonsMoveOnlyTheMonthAcrossYears()
    {
        Pane pane({makeRecording("j", "새해.wav", at(2025, 1, 2, 8))});
        pane.state.changeMonth(-1);
        QCOMPARE(pane.state.monthTitle(), QStringLiteral("2024년 12월"));
        QCOMPARE(pane.state.selectedDay(), QDate(2025, 1, 2));
        QCOMPARE(pane.state.dayCountText(), QStringLiteral("1개"));
        pane.state.changeMonth(1);
        pane.state.changeMonth(1);
        QCOMPARE(pane.state.visibleMonth(), QDate(2025, 2, 1));
    }

    void monthGridHasSixWeeksFromSunday_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QDate>("firstCell");
        QTest::newRow("starts on a Sunday") << QDate(2025, 6, 1) << QDate(2025, 6, 1);
        QTest::newRow("starts on a Saturday") << QDate(2025, 3, 1) << QDate(2025, 2, 23);
        QTest::newRow("starts on a Monday") << QDate(2024, 1, 1) << QDate(2023, 12, 31);
    }

    void monthGridHasSixWeeksFromSunday()
    {
        QFETCH(QDate, month);
        QFETCH(QDate, firstCell);
        const QList<QDate> days = RecordingsPaneState::monthGridDays(month);
        QCOMPARE(days.size(), 42);
        QCOMPARE(days.first(), firstCell);
        QCOMPARE(days.first().dayOfWeek(), 7);
        QCOMPARE(days.last(), firstCell.addDays(41));
    }

    void gridCellsMarkMonthSelectionAndRecordedDays()
    {
        Pane pane(sample());
        RowListModel *cells = pane.state.calendarCells();
        QCOMPARE(cells->rowCount(), 42);
        // March 2025 starts on a Saturday: cells 0..5 are 23..28 February.
        QCOMPARE(cells->value(4, "dayNumber").toInt(), 27);
        QVERIFY(!cells->value(4, "inMonth").toBool());
        QVERIFY(cells->value(4, "hasRecording").toBool());
        QCOMPARE(cells->value(18, "dayNumber").toInt(), 13);
        QVERIFY(cells->value(18, "selected").toBool());
        QVERIFY(cells->value(18, "hasRecording").toBool());
        QVERIFY(!cells->value(19, "hasRecording").toBool());

        // A day outside the month becomes the month shown.
        pane.state.selectDayAt(4);
        QCOMPARE(pane.state.visibleMonth(), QDate(2025, 2, 1));
        QCOMPARE(pane.selectedId(), QStringLiteral("d"));
    }

    void anUnchangedRefreshTouchesNoRow()
    {
        Pane pane(sample());
        QSignalSpy resets(pane.state.recentRows(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(pane.state.recentRows(), &QAbstractItemModel::dataChanged);
        QSignalSpy cellChanges(pane.state.calendarCells(), &QAbstractItemModel::dataChanged);
        QSignalSpy viewChanges(&pane.state, &RecordingsPaneState::viewChanged);
        pane.state.setRecordings(sample());
        pane.state.setLoading(false);
        QCOMPARE(resets.size() + changes.size() + cellChanges.size() + viewChanges.size(), 0);

        // Selecting another row repaints just the two rows concerned.
        pane.state.selectRecording(QStringLiteral("b"));
        QCOMPARE(resets.size(), 0);
        QCOMPARE(changes.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestRecordingsPane)
#include "test_recordings_pane.moc"
