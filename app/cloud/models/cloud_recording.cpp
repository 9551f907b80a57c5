#include "cloud_recording.h"

#include "json_reading.h"

CloudRecording CloudRecording::fromJson(const supabase::Json &row)
{
    CloudRecording recording;
    recording.id = textOr(row, "id", QString());
    recording.fileName = textOr(row, "file_name", QStringLiteral("녹음 파일"));
    recording.sizeBytes = asInt(jsonField(row, "size_bytes"));

    // A missing date falls back to the creation time, then to the other date.
    const auto createdAt = parseDate(jsonField(row, "created_at"));
    auto recordedAt = parseDate(jsonField(row, "recorded_at"));
    if (!recordedAt)
        recordedAt = createdAt ? createdAt : QDateTime::currentDateTime();
    auto uploadedAt = parseDate(jsonField(row, "uploaded_at"));
    if (!uploadedAt)
        uploadedAt = createdAt ? createdAt : recordedAt;
    recording.recordedAt = recordedAt->toLocalTime();
    recording.uploadedAt = uploadedAt->toLocalTime();
    recording.status = textOr(row, "status", QStringLiteral("active"));
    return recording;
}

CloudRecording CloudRecording::withStats(const supabase::Json &stats) const
{
    if (!stats.is_object())
        return *this;
    CloudRecording copy = *this;
    copy.hasAiResult = true;
    copy.transcriptCount = asInt(jsonField(stats, "transcript_count"));
    copy.summaryCount = asInt(jsonField(stats, "summary_count"));
    copy.hasMindmap = flag(stats, "has_mindmap");
    return copy;
}

int compareByRecordedDay(const CloudRecording &a, const CloudRecording &b)
{
    const QDateTime aLocal = a.recordedAt.toLocalTime();
    const QDateTime bLocal = b.recordedAt.toLocalTime();
    const QDate aDay = aLocal.date();
    const QDate bDay = bLocal.date();
    if (aDay != bDay)
        return aDay > bDay ? -1 : 1;
    if (aLocal == bLocal)
        return 0;
    return aLocal < bLocal ? -1 : 1;
}
