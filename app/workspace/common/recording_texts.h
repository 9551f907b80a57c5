#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "cloud/models/cloud_recording.h"

// How recordings read everywhere in the workspace: title, size, status word, clock and times.

// The file name without one ".mp3", ".m4a" or ".wav" (any letter case); a recorder's
// "YYYYMMDDHHmmss[_editN]" name as "YYYY.MM.DD HH:mm"; "녹음 파일" when nothing is left.
// A number of at most two digits with a leading zero ("07").
QString twoDigits(int value);
// The first day of the date's month.
QDate firstOfMonth(QDate date);
// A calendar's month heading: "2026년 3월".
QString monthTitle(QDate month);

QString recordingDisplayTitle(const QString &fileName);
inline QString recordingDisplayTitle(const CloudRecording &recording)
{
    return recordingDisplayTitle(recording.fileName);
}

// "0MB" up to 0 bytes, then KB (rounded up), MB or GB with at most one decimal below 10
// ("1.5MB", "10MB", "1GB", "1KB"); no space before the unit.
QString formatStorageBytes(qint64 bytes);

// "AI 완료" with an AI result, "음성" for an active recording, else the status itself.
QString recordingStatusLabel(const CloudRecording &recording);

// "오늘 09:05" on the date of `now`, else "5.3 09:05" (month.day without leading zeros).
QString formatRecordingTime(const QDateTime &instant, const QDateTime &now);

// "09:05": the local hour and minute, two digits each.
QString formatHourMinute(const QDateTime &instant);

// The recent list's second line: time, size and status word joined with " · ".
QString recentRowSubtitle(const CloudRecording &recording, const QDateTime &now);
// The calendar day list's second line: hour and minute, size and status word.
QString dayRowSubtitle(const CloudRecording &recording);

// A playback or transcript time as "MM:SS" from whole seconds (truncated), minutes without an
// hour part: 3,725,000 ms gives "62:05". Negative times read as "00:00".
QString formatClock(qint64 milliseconds);

// "2024.03.07 09:05": the date-time as given (the models hold local time).
QString formatDateTime(const QDateTime &dateTime);

// "03.07 09:05": month, day, hour and minute, no year.
QString formatNoteDateTime(const QDateTime &dateTime);
