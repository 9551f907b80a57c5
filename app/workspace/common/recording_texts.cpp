#include "recording_texts.h"

#include <algorithm>
#include <cmath>

#include "ui/display_text.h"

namespace {

// A value rounded to `decimals` places with ties going up, the way the design's numbers are
// written ("1.25" gives "1.3"). Values here are byte counts over powers of two, which a long
// double multiplies exactly, so the tie test is exact.
QString fixed(double value, int decimals)
{
    const long double factor = decimals == 0 ? 1.0L : 10.0L;
    const long double scaled = std::floor(static_cast<long double>(value) * factor + 0.5L);
    return QString::number(static_cast<double>(scaled / factor), 'f', decimals);
}

// Values of at least 1: no decimals from 10 on, else one; a trailing ".0" goes.
QString numberText(double value)
{
    QString text = fixed(value, value >= 10 ? 0 : 1);
    if (text.endsWith(QStringLiteral(".0")))
        text.chop(2);
    return text;
}

bool asciiDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A recorder's own name: "YYYYMMDDHHmmss", or that followed by "_edit" and a number.
bool isRecorderName(QStringView name)
{
    if (name.size() < 14 || !asciiDigits(name.first(14)))
        return false;
    const QStringView edit = name.sliced(14);
    return edit.isEmpty() || (edit.startsWith(u"_edit") && asciiDigits(edit.sliced(5)));
}

} // namespace

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QDate firstOfMonth(QDate date)
{
    return QDate(date.year(), date.month(), 1);
}

QString monthTitle(QDate month)
{
    return QStringLiteral("%1년 %2월").arg(month.year()).arg(month.month());
}

QString recordingDisplayTitle(const QString &fileName)
{
    // Suffix and prefix tests rather than patterns: a name may be megabytes long, and it is
    // titled for every row that shows it (a pattern checks the whole text's encoding first).
    QStringView rest(fileName);
    for (const QStringView extension : {u".mp3", u".m4a", u".wav"}) {
        if (rest.endsWith(extension, Qt::CaseInsensitive)) {
            rest.chop(extension.size());
            break;
        }
    }

    if (isRecorderName(rest)) {
        const QString d = rest.first(14).toString();
        return d.mid(0, 4) + u'.' + d.mid(4, 2) + u'.' + d.mid(6, 2) + u' ' + d.mid(8, 2) + u':' + d.mid(10, 2);
    }
    if (rest.isEmpty())
        return QStringLiteral("녹음 파일");
    return rest.size() == fileName.size() ? fileName : rest.toString();
}

QString formatStorageBytes(qint64 bytes)
{
    constexpr qint64 gigabyte = 1073741824;
    constexpr qint64 megabyte = 1048576;
    if (bytes <= 0)
        return QStringLiteral("0MB");
    if (bytes >= gigabyte)
        return numberText(static_cast<double>(bytes) / gigabyte) + QStringLiteral("GB");
    const double megabytes = static_cast<double>(bytes) / megabyte;
    if (megabytes >= 1)
        return numberText(megabytes) + QStringLiteral("MB");
    return QString::number((bytes + 1023) / 1024) + QStringLiteral("KB");
}

QString recordingStatusLabel(const CloudRecording &recording)
{
    if (recording.hasAiResult)
        return QStringLiteral("AI 완료");
    if (recording.status == QStringLiteral("active"))
        return QStringLiteral("음성");
    return recording.status;
}

QString formatHourMinute(const QDateTime &instant)
{
    const QTime time = instant.toLocalTime().time();
    return twoDigits(time.hour()) + u':' + twoDigits(time.minute());
}

QString formatRecordingTime(const QDateTime &instant, const QDateTime &now)
{
    const QDate day = instant.toLocalTime().date();
    if (day == now.toLocalTime().date())
        return QStringLiteral("오늘 ") + formatHourMinute(instant);
    return QStringLiteral("%1.%2 ").arg(day.month()).arg(day.day()) + formatHourMinute(instant);
}

QString recentRowSubtitle(const CloudRecording &recording, const QDateTime &now)
{
    return formatRecordingTime(recording.recordedAt, now) + QStringLiteral(" · ") +
           formatStorageBytes(recording.sizeBytes) + QStringLiteral(" · ") +
           display_text::isolate(recordingStatusLabel(recording));
}

QString dayRowSubtitle(const CloudRecording &recording)
{
    return formatHourMinute(recording.recordedAt) + QStringLiteral(" · ") + formatStorageBytes(recording.sizeBytes) +
           QStringLiteral(" · ") + display_text::isolate(recordingStatusLabel(recording));
}

QString formatClock(qint64 milliseconds)
{
    const qint64 seconds = qMax<qint64>(0, milliseconds) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(twoDigits(int(seconds % 60)));
}

QString formatDateTime(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    return QStringLiteral("%1.%2.%3 %4:%5")
        .arg(date.year())
        .arg(twoDigits(date.month()), twoDigits(date.day()), twoDigits(time.hour()), twoDigits(time.minute()));
}

QString formatNoteDateTime(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    return QStringLiteral("%1.%2 %3:%4")
        .arg(twoDigits(date.month()), twoDigits(date.day()), twoDigits(time.hour()), twoDigits(time.minute()));
}
