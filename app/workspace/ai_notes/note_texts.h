#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "cloud/models/cloud_recording.h"

// How the AI note pages write dates, ranges and recordings.

// "2025.03.07".
QString formatNoteDate(const QDateTime &dateTime);

// The dates of the first and last recording (oldest first) as "2025.03.01-2025.03.15", one
// date when both read the same, empty for no recordings.
QString noteRangeText(const QList<CloudRecording> &recordings);

// A chosen period as the creation panel heads it: "3월 5일", "3월 3일 ~ 3월 9일", or
// "날짜 선택 안 됨" without one.
struct NoteRange {
    QDateTime start;
    QDateTime end;

    bool operator==(const NoteRange &) const = default;
};
QString notePeriodLabel(const std::optional<NoteRange> &range);

// A source recording's second line: "03.07 09:05 · 전사/요약/마인드맵", "03.07 09:05 · AI".
QString noteSourceLine(const CloudRecording &recording);

// A related recording under a note: "03.07 09:05 · AI 완료".
QString relatedRecordingLine(const CloudRecording &recording);
