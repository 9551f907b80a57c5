#include "note_texts.h"

#include "workspace/common/recording_texts.h"

namespace {

QString monthDay(const QDateTime &dateTime)
{
    return QStringLiteral("%1월 %2일").arg(dateTime.date().month()).arg(dateTime.date().day());
}

} // namespace

QString formatNoteDate(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    return QStringLiteral("%1.%2.%3").arg(date.year()).arg(twoDigits(date.month()), twoDigits(date.day()));
}

QString noteRangeText(const QList<CloudRecording> &recordings)
{
    if (recordings.isEmpty())
        return {};
    const QString first = formatNoteDate(recordings.first().recordedAt);
    const QString last = formatNoteDate(recordings.last().recordedAt);
    return first == last ? first : first + u'-' + last;
}

QString notePeriodLabel(const std::optional<NoteRange> &range)
{
    if (!range)
        return QStringLiteral("날짜 선택 안 됨");
    const QString start = monthDay(range->start);
    const QString end = monthDay(range->end);
    return start == end ? start : start + QStringLiteral(" ~ ") + end;
}

QString noteSourceLine(const CloudRecording &recording)
{
    QString line = formatNoteDateTime(recording.recordedAt) + QStringLiteral(" · ") +
                   (recording.transcriptCount > 0 ? QStringLiteral("전사") : QStringLiteral("AI"));
    if (recording.summaryCount > 0)
        line += QStringLiteral("/요약");
    if (recording.hasMindmap)
        line += QStringLiteral("/마인드맵");
    return line;
}

QString relatedRecordingLine(const CloudRecording &recording)
{
    return formatNoteDateTime(recording.recordedAt) + QStringLiteral(" · AI 완료");
}
