// The custom period's calendar: the month it opens on, its 42-day grid, picking a range by
// taps, paging months without limit, the footer and what it answers.
#include <QTest>

#include <memory>

#include "await.h"
#include "ui/dialog_request.h"
#include "workspace/ai_notes/note_date_range_dialog_state.h"
#include "workspace_fixtures.h"

namespace {

// A dialog over its own request, as the page makes them.
struct Dialog {
    std::unique_ptr<DialogRequest> request = std::make_unique<DialogRequest>(QString(), QString());
    NoteDateRangeDialogState *state;

    explicit Dialog(std::optional<NoteRange> initial = std::nullopt, QHash<QDate, int> perDay = {},
                    QDate today = QDate(2025, 3, 12))
        : state(new NoteDateRangeDialogState(std::move(perDay), initial, today, request.get()))
    {
    }

    QVariant answer() { return await(request->result()); }

    int indexOf(QDate day) const
    {
        for (int i = 0; i < state->cells()->rowCount(); ++i) {
            if (state->cells()->value(i, "date").toString() == day.toString(Qt::ISODate))
                return i;
        }
        return -1;
    }

    QVariant cell(QDate day, const char *role) const { return state->cells()->value(indexOf(day), role); }
};

} // namespace

class TestNoteDateRangeDialog : public QObject {
    Q_OBJECT

private slots:
    void withoutARangeItOpensOnThisMonthAndCannotApply()
    {
        Dialog dialog;
        QCOMPARE(dialog.state->visibleMonth(), QDate(2025, 3, 1));
        QCOMPARE(dialog.state->monthTitle(), QStringLiteral("2025년 3월"));
        QCOMPARE(dialog.state->footerText(), QStringLiteral("날짜를 선택하세요"));
        QVERIFY(!dialog.state->canApply());
        // "적용" without a day answers nothing yet; closing answers nothing.
        dialog.state->apply();
        dialog.state->dismiss();
        QCOMPARE(dialog.answer(), QVariant());
    }

    void withARangeItOpensOnTheStartsMonthAndMarksTheRange()
    {
        Dialog dialog(NoteRange{at(2025, 1, 30), at(2025, 2, 2)}, {{QDate(2025, 1, 31), 2}, {QDate(2025, 2, 3), 1}});
        QCOMPARE(dialog.state->monthTitle(), QStringLiteral("2025년 1월"));
        QCOMPARE(dialog.state->footerText(), QStringLiteral("01.30 ~ 02.02 · 녹음 2개"));
        QCOMPARE(dialog.cell(QDate(2025, 1, 30), "edge").toBool(), true);
        QCOMPARE(dialog.cell(QDate(2025, 1, 31), "edge").toBool(), false);
        QCOMPARE(dialog.cell(QDate(2025, 1, 31), "inRange").toBool(), true);
        QCOMPARE(dialog.cell(QDate(2025, 1, 31), "hasRecording").toBool(), true);
        QCOMPARE(dialog.cell(QDate(2025, 2, 1), "inMonth").toBool(), false);
        QCOMPARE(dialog.cell(QDate(2025, 2, 2), "edge").toBool(), true);
        QCOMPARE(dialog.cell(QDate(2025, 2, 3), "inRange").toBool(), false);
        QCOMPARE(dialog.cell(QDate(2025, 1, 29), "inRange").toBool(), false);
    }

    void theGridAlwaysShowsSixWeeksFromASunday_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QDate>("firstCell");
        QTest::addColumn<int>("indexOfFirst");
        QTest::newRow("starts on a Sunday") << QDate(2025, 6, 1) << QDate(2025, 6, 1) << 0;
        QTest::newRow("starts on a Saturday") << QDate(2025, 3, 1) << QDate(2025, 2, 23) << 6;
        QTest::newRow("starts on a Wednesday") << QDate(2025, 1, 1) << QDate(2024, 12, 29) << 3;
    }

    void theGridAlwaysShowsSixWeeksFromASunday()
    {
        QFETCH(QDate, month);
        QFETCH(QDate, firstCell);
        QFETCH(int, indexOfFirst);
        Dialog dialog(std::nullopt, {}, month);
        QCOMPARE(dialog.state->cells()->rowCount(), 42);
        QCOMPARE(dialog.state->cells()->value(0, "date").toString(), firstCell.toString(Qt::ISODate));
        QCOMPARE(dialog.indexOf(month), indexOfFirst);
        QCOMPARE(dialog.state->cells()->value(41, "date").toString(), firstCell.addDays(41).toString(Qt::ISODate));
        QCOMPARE(dialog.cell(month, "inMonth").toBool(), true);
    }

    void tapsPickARangeInEitherOrderAndAThirdStartsAgain()
    {
        Dialog dialog;
        dialog.state->tapDay(QDate(2025, 3, 10));
        QCOMPARE(dialog.state->rangeStart(), std::optional(QDate(2025, 3, 10)));
        QCOMPARE(dialog.state->rangeEnd(), std::nullopt);
        QCOMPARE(dialog.state->footerText(), QStringLiteral("03.10 ~ 03.10 · 녹음 0개"));
        QVERIFY(dialog.state->canApply());
        dialog.state->tapDay(QDate(2025, 3, 4));
        QCOMPARE(dialog.state->rangeStart(), std::optional(QDate(2025, 3, 4)));
        QCOMPARE(dialog.state->rangeEnd(), std::optional(QDate(2025, 3, 10)));
        dialog.state->tapDay(QDate(2025, 3, 20));
        QCOMPARE(dialog.state->rangeStart(), std::optional(QDate(2025, 3, 20)));
        QCOMPARE(dialog.state->rangeEnd(), std::nullopt);
        // The same day again closes a one-day range.
        dialog.state->tapDay(QDate(2025, 3, 20));
        QCOMPARE(dialog.state->rangeEnd(), std::optional(QDate(2025, 3, 20)));
    }

    void aGreyDayOfTheNextMonthCountsLikeAnyOtherAndTheMonthStays()
    {
        Dialog dialog;
        dialog.state->tapDay(dialog.indexOf(QDate(2025, 3, 30)));
        dialog.state->tapDay(dialog.indexOf(QDate(2025, 4, 2)));
        QCOMPARE(dialog.state->visibleMonth(), QDate(2025, 3, 1));
        QCOMPARE(dialog.state->footerText(), QStringLiteral("03.30 ~ 04.02 · 녹음 0개"));
        QCOMPARE(dialog.cell(QDate(2025, 4, 1), "inRange").toBool(), true);
        // Indexes outside the grid do nothing.
        dialog.state->tapDay(42);
        dialog.state->tapDay(-1);
        QCOMPARE(dialog.state->rangeEnd(), std::optional(QDate(2025, 4, 2)));
    }

    void monthsPageWithoutLimitAndCarryTheYear()
    {
        Dialog dialog(std::nullopt, {}, QDate(2025, 1, 20));
        dialog.state->showPreviousMonth();
        QCOMPARE(dialog.state->monthTitle(), QStringLiteral("2024년 12월"));
        for (int i = 0; i < 120; ++i)
            dialog.state->showPreviousMonth();
        QCOMPARE(dialog.state->visibleMonth(), QDate(2014, 12, 1));
        for (int i = 0; i < 241; ++i)
            dialog.state->showNextMonth();
        QCOMPARE(dialog.state->monthTitle(), QStringLiteral("2035년 1월"));
        QCOMPARE(dialog.state->cells()->rowCount(), 42);
    }

    void theFooterCountsTheRecordingsOfTheChosenDays()
    {
        Dialog dialog(std::nullopt, {{QDate(2025, 3, 4), 2}, {QDate(2025, 3, 6), 1}, {QDate(2025, 3, 11), 4}});
        dialog.state->tapDay(QDate(2025, 3, 4));
        QCOMPARE(dialog.state->footerText(), QStringLiteral("03.04 ~ 03.04 · 녹음 2개"));
        dialog.state->tapDay(QDate(2025, 3, 10));
        QCOMPARE(dialog.state->footerText(), QStringLiteral("03.04 ~ 03.10 · 녹음 3개"));
    }

    void applyingAnswersTheDaysAtMidnightAndASingleDayAsBothEnds()
    {
        Dialog one;
        one.state->tapDay(QDate(2025, 3, 5));
        one.state->apply();
        QCOMPARE(NoteDateRangeDialogState::rangeFromAnswer(one.answer()),
                 std::optional(NoteRange{at(2025, 3, 5), at(2025, 3, 5)}));

        Dialog two;
        two.state->tapDay(QDate(2025, 3, 9));
        two.state->tapDay(QDate(2025, 3, 3));
        two.state->apply();
        // A later close changes nothing: the first answer counts.
        two.state->dismiss();
        QCOMPARE(NoteDateRangeDialogState::rangeFromAnswer(two.answer()),
                 std::optional(NoteRange{at(2025, 3, 3), at(2025, 3, 9)}));
    }

    void answersOtherThanARangeAreNone()
    {
        QCOMPARE(NoteDateRangeDialogState::rangeFromAnswer(QVariant()), std::nullopt);
        QCOMPARE(NoteDateRangeDialogState::rangeFromAnswer(true), std::nullopt);
        QCOMPARE(NoteDateRangeDialogState::rangeFromAnswer(QVariantList{at(2025, 3, 3)}), std::nullopt);
        QCOMPARE(NoteDateRangeDialogState::rangeFromAnswer(QVariantList{at(2025, 3, 3), QString("x")}), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestNoteDateRangeDialog)
#include "test_note_date_range_dialog.moc"
