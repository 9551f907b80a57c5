#include "recordings_pane_state.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

#include "base/log_categories.h"
#include "workspace/home_screen/home_screen_state.h"
#include "workspace/common/recording_texts.h"
#include "workspace/home_screen/home_screen_binding.h"

namespace {

QDate dayOf(const CloudRecording &recording)
{
    return recording.recordedAt.toLocalTime().date();
}

} // namespace

RecordingsPaneState::RecordingsPaneState(QObject *parent)
    : QObject(parent), clock_(systemWorkspaceClock()),
      recentRows_(new RowListModel({"recordingId", "title", "subtitle", "selected"}, this)),
      dayRows_(new RowListModel({"recordingId", "title", "subtitle", "selected"}, this)),
      calendarCells_(new RowListModel({"date", "dayNumber", "inMonth", "selected", "hasRecording"}, this))
{
}

void RecordingsPaneState::setHomeScreen(HomeScreenState *homeScreen)
{
    if (!rebindHomeScreen(this, homeScreen_, homeScreen))
        return;
    emit homeScreenChanged();
    if (!homeScreen_)
        return;
    clock_ = homeScreen_->clock();
    connect(homeScreen_, &HomeScreenState::recordingsChanged, this, [this] { setRecordings(homeScreen_->recordings()); });
    connect(homeScreen_, &HomeScreenState::loadingChanged, this, [this] { setLoading(homeScreen_->loading()); });
    // Row times say "오늘" by the date: a recordings load that finds the same recordings on
    // another day than the rows were made on makes them again.
    connect(homeScreen_, &HomeScreenState::loadApplied, this, [this](HomeScreenState::Load kind) {
        if (kind == HomeScreenState::Load::recordings && now().toLocalTime().date() != builtDay_)
            rebuild();
    });
    loading_ = homeScreen_->loading();
    setRecordings(homeScreen_->recordings());
}

QDateTime RecordingsPaneState::now() const
{
    return clock_->now();
}

void RecordingsPaneState::selectFirstOf(const QList<CloudRecording> &recordings)
{
    const QDate day = recordings.isEmpty() ? now().toLocalTime().date() : dayOf(recordings.first());
    visibleMonth_ = firstOfMonth(day);
    selectedDay_ = day;
    selectedRecordingId_ = recordings.isEmpty() ? std::nullopt : std::optional(recordings.first().id);
}

void RecordingsPaneState::setRecordings(QList<CloudRecording> recordings)
{
    if (!initialized_) {
        initialized_ = true;
        selectFirstOf(recordings);
    } else if (recordings_.isEmpty() && !recordings.isEmpty()) {
        selectFirstOf(recordings);
    } else if (selectedRecordingId_) {
        const bool stillListed = std::any_of(recordings.cbegin(), recordings.cend(), [this](const CloudRecording &r) {
            return r.id == *selectedRecordingId_;
        });
        if (!stillListed)
            selectedRecordingId_ = recordings.isEmpty() ? std::nullopt : std::optional(recordings.first().id);
    }
    recordings_ = std::move(recordings);
    rebuild();
}

void RecordingsPaneState::setLoading(bool loading)
{
    loading_ = loading;
    rebuild();
}

std::optional<CloudRecording> RecordingsPaneState::selectedRecording() const
{
    if (recordings_.isEmpty())
        return std::nullopt;
    if (selectedRecordingId_) {
        for (const CloudRecording &recording : recordings_) {
            if (recording.id == *selectedRecordingId_)
                return recording;
        }
    }
    return recordings_.first();
}

QList<CloudRecording> RecordingsPaneState::dayRecordings() const
{
    QList<CloudRecording> day;
    for (const CloudRecording &recording : recordings_) {
        if (dayOf(recording) == selectedDay_)
            day.append(recording);
    }
    std::stable_sort(day.begin(), day.end(), [](const CloudRecording &a, const CloudRecording &b) {
        return a.recordedAt < b.recordedAt;
    });
    return day;
}

QString RecordingsPaneState::monthTitle() const
{
    return ::monthTitle(visibleMonth_);
}

QString RecordingsPaneState::dayHeading() const
{
    return QStringLiteral("%1.%2.%3 녹음")
        .arg(selectedDay_.year())
        .arg(twoDigits(selectedDay_.month()), twoDigits(selectedDay_.day()));
}

QString RecordingsPaneState::dayCountText() const
{
    return loading_ ? QStringLiteral("불러오는 중") : QStringLiteral("%1개").arg(dayRecordings().size());
}

QString RecordingsPaneState::recentHint() const
{
    if (loading_)
        return QStringLiteral("클라우드 녹음 목록을 불러오는 중입니다.");
    return recordings_.isEmpty() ? QStringLiteral("아직 클라우드로 전송된 녹음이 없습니다.") : QString();
}

QString RecordingsPaneState::dayHint() const
{
    if (loading_)
        return QStringLiteral("달력 녹음 목록을 불러오는 중입니다.");
    return dayHasRecordings() ? QString() : QStringLiteral("선택한 날짜의 녹음이 없습니다.");
}

void RecordingsPaneState::selectRecording(const QString &recordingId)
{
    for (const CloudRecording &recording : std::as_const(recordings_)) {
        if (recording.id != recordingId)
            continue;
        selectedRecordingId_ = recording.id;
        selectedDay_ = dayOf(recording);
        visibleMonth_ = firstOfMonth(selectedDay_);
        rebuild();
        return;
    }
}

void RecordingsPaneState::selectDay(QDate day)
{
    if (!day.isValid())
        return;
    selectedDay_ = day;
    visibleMonth_ = firstOfMonth(day);
    // A day without recordings keeps the recording shown.
    const QList<CloudRecording> onDay = dayRecordings();
    if (!onDay.isEmpty())
        selectedRecordingId_ = onDay.first().id;
    rebuild();
}

void RecordingsPaneState::selectDayAt(int cellIndex)
{
    const QList<QDate> days = monthGridDays(visibleMonth_);
    if (cellIndex >= 0 && cellIndex < days.size())
        selectDay(days[cellIndex]);
}

void RecordingsPaneState::changeMonth(int months)
{
    visibleMonth_ = visibleMonth_.addMonths(months);
    rebuild();
}

void RecordingsPaneState::deleteRecording(const QString &recordingId)
{
    if (homeScreen_)
        homeScreen_->deleteRecordingById(recordingId);
}

QList<QDate> RecordingsPaneState::monthGridDays(QDate visibleMonth)
{
    const QDate first = firstOfMonth(visibleMonth);
    // Calendar days rather than 24-hour steps, so a daylight-saving change never repeats or
    // skips a day.
    const QDate start = first.addDays(-(first.dayOfWeek() % 7));
    QList<QDate> days;
    days.reserve(42);
    for (int i = 0; i < 42; ++i)
        days.append(start.addDays(i));
    return days;
}

void RecordingsPaneState::rebuild()
{
    const QDateTime current = now();
    builtDay_ = current.toLocalTime().date();
    qCDebug(lcUi) << "recordings pane: rows rebuilt";
    const QString selectedId = selectedRecordingId();

    QList<QVariantList> recent;
    recent.reserve(recordings_.size());
    QSet<QDate> recordedDays;
    // Each title once: a name can be megabytes long, and the day list shows some of them again.
    // Kept with the name it was made from, for a list that holds one id twice.
    QHash<QString, std::pair<QString, QString>> titles;
    const auto titleOf = [&titles](const CloudRecording &recording) {
        const auto made = titles.constFind(recording.id);
        if (made != titles.cend() && made->first == recording.fileName)
            return made->second;
        const QString title = recordingDisplayTitle(recording);
        titles.insert(recording.id, {recording.fileName, title});
        return title;
    };
    for (const CloudRecording &recording : std::as_const(recordings_)) {
        recent.append({recording.id, titleOf(recording), recentRowSubtitle(recording, current), recording.id == selectedId});
        recordedDays.insert(dayOf(recording));
    }
    recentRows_->setRows(std::move(recent));

    QList<QVariantList> day;
    for (const CloudRecording &recording : dayRecordings())
        day.append({recording.id, titleOf(recording), dayRowSubtitle(recording), recording.id == selectedId});
    dayRows_->setRows(std::move(day));

    QList<QVariantList> cells;
    for (const QDate &date : monthGridDays(visibleMonth_))
        cells.append({date.toString(Qt::ISODate), date.day(), date.month() == visibleMonth_.month(),
                      date == selectedDay_, recordedDays.contains(date)});
    calendarCells_->setRows(std::move(cells));

    if (std::optional<CloudRecording> selected = selectedRecording(); selected != announcedSelection_) {
        announcedSelection_ = std::move(selected);
        emit selectedRecordingChanged();
    }

    const Summary next{hasSelectedRecording(), monthTitle(), dayHeading(), dayCountText(), recentHint(), dayHint()};
    if (next == summary_)
        return;
    summary_ = next;
    emit viewChanged();
}
