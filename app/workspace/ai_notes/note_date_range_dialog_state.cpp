#include "note_date_range_dialog_state.h"

#include <QDateTime>
#include <QVariantList>

#include "workspace/common/recording_texts.h"
#include "workspace/recordings/recordings_pane_state.h"
#include "ui/dialog_request.h"

namespace {

QString monthDayText(QDate date)
{
    return twoDigits(date.month()) + u'.' + twoDigits(date.day());
}

} // namespace

NoteDateRangeDialogState::NoteDateRangeDialogState(QHash<QDate, int> recordingsPerDay,
                                                   std::optional<NoteRange> initialRange, QDate today,
                                                   DialogRequest *request)
    : QObject(request), request_(request), recordingsPerDay_(std::move(recordingsPerDay)),
      cells_(new RowListModel({"date", "dayNumber", "inMonth", "hasRecording", "edge", "inRange"}, this))
{
    if (initialRange) {
        rangeStart_ = initialRange->start.date();
        rangeEnd_ = initialRange->end.date();
    }
    visibleMonth_ = firstOfMonth(rangeStart_.value_or(today));
    rebuild();
}

QString NoteDateRangeDialogState::monthTitle() const
{
    return ::monthTitle(visibleMonth_);
}

int NoteDateRangeDialogState::recordingsInRange() const
{
    if (!rangeStart_)
        return 0;
    const QDate end = rangeEnd_.value_or(*rangeStart_);
    int count = 0;
    for (auto day = recordingsPerDay_.cbegin(); day != recordingsPerDay_.cend(); ++day) {
        if (day.key() >= *rangeStart_ && day.key() <= end)
            count += day.value();
    }
    return count;
}

QString NoteDateRangeDialogState::footerText() const
{
    if (!rangeStart_)
        return QStringLiteral("날짜를 선택하세요");
    return monthDayText(*rangeStart_) + QStringLiteral(" ~ ") + monthDayText(rangeEnd_.value_or(*rangeStart_)) +
           QStringLiteral(" · 녹음 %1개").arg(recordingsInRange());
}

void NoteDateRangeDialogState::moveMonth(int months)
{
    visibleMonth_ = visibleMonth_.addMonths(months);
    rebuild();
}

void NoteDateRangeDialogState::tapDay(int cellIndex)
{
    const QList<QDate> days = RecordingsPaneState::monthGridDays(visibleMonth_);
    if (cellIndex >= 0 && cellIndex < days.size())
        tapDay(days[cellIndex]);
}

void NoteDateRangeDialogState::tapDay(QDate day)
{
    if (!rangeStart_ || rangeEnd_) {
        rangeStart_ = day;
        rangeEnd_.reset();
    } else if (day < *rangeStart_) {
        rangeEnd_ = rangeStart_;
        rangeStart_ = day;
    } else {
        rangeEnd_ = day;
    }
    rebuild();
}

void NoteDateRangeDialogState::apply()
{
    if (!rangeStart_)
        return;
    const QDate end = rangeEnd_.value_or(*rangeStart_);
    request_->answer(QVariantList{QDateTime(*rangeStart_, QTime(0, 0)), QDateTime(end, QTime(0, 0))});
}

void NoteDateRangeDialogState::dismiss()
{
    request_->answer();
}

std::optional<NoteRange> NoteDateRangeDialogState::rangeFromAnswer(const QVariant &answer)
{
    if (answer.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList ends = answer.toList();
    if (ends.size() != 2 || !ends[0].toDateTime().isValid() || !ends[1].toDateTime().isValid())
        return std::nullopt;
    return NoteRange{ends[0].toDateTime(), ends[1].toDateTime()};
}

void NoteDateRangeDialogState::rebuild()
{
    QList<QVariantList> rows;
    for (const QDate &day : RecordingsPaneState::monthGridDays(visibleMonth_)) {
        const bool edge = day == rangeStart_ || day == rangeEnd_;
        const bool inRange = rangeStart_ && rangeEnd_ && day >= *rangeStart_ && day <= *rangeEnd_;
        rows.append({day.toString(Qt::ISODate), day.day(), day.month() == visibleMonth_.month(),
                     recordingsPerDay_.value(day) > 0, edge, inRange});
    }
    cells_->setRows(std::move(rows));
    emit changed();
}
