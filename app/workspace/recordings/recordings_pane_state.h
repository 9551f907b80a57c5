#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "cloud/models/cloud_recording.h"
#include "workspace/home_screen/home_screen_state.h"
#include "ui/row_list_model.h"
#include "ui/workspace_clock.h"


// The recordings section's selection: one recording, one day and the month the calendar shows,
// kept in step. Choosing a row selects its recording and moves the calendar to its day;
// choosing a day selects that day's earliest recording. Feeds the recent list, the calendar's
// 42 cells and the day list as row models.
//
// The first list it receives sets the initial selection; every later one keeps the selection
// while its recording is still listed.
class RecordingsPaneState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeScreenState *homeScreen READ homeScreen WRITE setHomeScreen NOTIFY homeScreenChanged)
    Q_PROPERTY(bool hasSelectedRecording READ hasSelectedRecording NOTIFY viewChanged)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY viewChanged)
    Q_PROPERTY(QString dayHeading READ dayHeading NOTIFY viewChanged)
    Q_PROPERTY(QString dayCountText READ dayCountText NOTIFY viewChanged)
    // The hint shown instead of a list; empty while the list is shown.
    Q_PROPERTY(QString recentHint READ recentHint NOTIFY viewChanged)
    Q_PROPERTY(QString dayHint READ dayHint NOTIFY viewChanged)
    // Rows: recordingId, title, subtitle, selected.
    Q_PROPERTY(RowListModel *recentRows READ recentRows CONSTANT)
    Q_PROPERTY(RowListModel *dayRows READ dayRows CONSTANT)
    // 42 cells, Sunday first: date, dayNumber, inMonth, selected, hasRecording.
    Q_PROPERTY(RowListModel *calendarCells READ calendarCells CONSTANT)

public:
    explicit RecordingsPaneState(QObject *parent = nullptr);

    // Takes the home screen's recordings, loading flag and clock, and hands deletions back to it.
    HomeScreenState *homeScreen() const { return homeScreen_; }
    void setHomeScreen(HomeScreenState *homeScreen);
    // Without a home screen: the clock for "today" and the initial month (the system's by default).
    void setClock(std::shared_ptr<WorkspaceClock> clock) { clock_ = std::move(clock); }

    void setRecordings(QList<CloudRecording> recordings);
    void setLoading(bool loading);

    QDate visibleMonth() const { return visibleMonth_; }
    QDate selectedDay() const { return selectedDay_; }
    // The recording whose id is selected, else the first one; nothing for an empty list.
    std::optional<CloudRecording> selectedRecording() const;
    QString selectedRecordingId() const { return selectedRecordingId_.value_or(QString()); }
    bool hasSelectedRecording() const { return selectedRecording().has_value(); }
    // The recordings of the selected day, earliest first.
    QList<CloudRecording> dayRecordings() const;

    QString monthTitle() const;
    QString dayHeading() const;
    QString dayCountText() const;
    bool dayHasRecordings() const { return !dayRecordings().isEmpty(); }
    QString recentHint() const;
    QString dayHint() const;

    RowListModel *recentRows() const { return recentRows_; }
    RowListModel *dayRows() const { return dayRows_; }
    RowListModel *calendarCells() const { return calendarCells_; }

    Q_INVOKABLE void selectRecording(const QString &recordingId);
    void selectDay(QDate day);
    Q_INVOKABLE void selectDayAt(int cellIndex);
    // Moves the calendar by whole months (-1 back, 1 forward); the selection stays.
    Q_INVOKABLE void changeMonth(int months);
    Q_INVOKABLE void deleteRecording(const QString &recordingId);

    // The 42 days of the month grid, from the Sunday on or before the 1st.
    static QList<QDate> monthGridDays(QDate visibleMonth);

signals:
    void homeScreenChanged();
    void viewChanged();
    // Another recording is selected, or the selected one's record changed (e.g. its AI counts).
    void selectedRecordingChanged();

private:
    void selectFirstOf(const QList<CloudRecording> &recordings);
    QDateTime now() const;
    void rebuild();

    // What the scalar properties showed last, so that only a real change is announced.
    struct Summary {
        bool hasSelectedRecording = false;
        QString monthTitle;
        QString dayHeading;
        QString dayCountText;
        QString recentHint;
        QString dayHint;

        bool operator==(const Summary &) const = default;
    };

    QPointer<HomeScreenState> homeScreen_;
    std::shared_ptr<WorkspaceClock> clock_;
    Summary summary_;
    std::optional<CloudRecording> announcedSelection_;
    bool initialized_ = false;
    bool loading_ = false;
    QList<CloudRecording> recordings_;
    QDate visibleMonth_;
    QDate selectedDay_;
    std::optional<QString> selectedRecordingId_;
    RowListModel *recentRows_;
    RowListModel *dayRows_;
    RowListModel *calendarCells_;
};
