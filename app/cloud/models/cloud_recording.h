#pragma once

#include <QDateTime>
#include <QString>

#include "supabase/json.h"

// One audio object of the user's cloud storage, with the summary of its AI result.
struct CloudRecording {
    QString id;
    QString fileName;
    qint64 sizeBytes = 0;
    QDateTime recordedAt; // local time
    QDateTime uploadedAt; // local time
    QString status;
    bool hasAiResult = false;
    qint64 transcriptCount = 0;
    qint64 summaryCount = 0;
    bool hasMindmap = false;

    // From a "cloud_recording_objects" row.
    static CloudRecording fromJson(const supabase::Json &row);

    // The recording with the counts of its "cloud_recording_ai_results" row. The row's
    // existence alone means an AI result exists; null (or anything but an object) is no row.
    CloudRecording withStats(const supabase::Json &stats) const;

    bool operator==(const CloudRecording &) const = default;
};

// The recordings list order: later calendar days (local time) first, and within one day
// the earlier recording first. Negative when `a` comes before `b`, 0 for the same time.
int compareByRecordedDay(const CloudRecording &a, const CloudRecording &b);
