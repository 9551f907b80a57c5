#pragma once

#include <QDateTime>
#include <QString>

#include "cloud/models/cloud_recording.h"

// Small records for the workspace suites.
inline CloudRecording makeRecording(const QString &id, const QString &fileName, const QDateTime &recordedAt,
                                    qint64 sizeBytes = 1048576, bool hasAiResult = false,
                                    const QString &status = QStringLiteral("active"))
{
    CloudRecording recording;
    recording.id = id;
    recording.fileName = fileName;
    recording.sizeBytes = sizeBytes;
    recording.recordedAt = recordedAt;
    recording.uploadedAt = recordedAt;
    recording.status = status;
    recording.hasAiResult = hasAiResult;
    return recording;
}

inline QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}
