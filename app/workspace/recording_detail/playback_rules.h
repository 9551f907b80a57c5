#pragma once

#include <QList>

#include <chrono>
#include <optional>
#include <vector>

#include "cloud/models/ai_result.h"

// The arithmetic of the recording player: clamping, progress, seeking by fraction, and which
// transcript sentence a playback position falls in.

// A negative value gives zero; with a known (positive) duration, a value beyond it gives the
// duration; otherwise the value itself.
std::chrono::milliseconds clampToDuration(std::chrono::milliseconds value, std::chrono::milliseconds duration);

// The played share 0..1; 0 while the duration is unknown (0 or less).
double playbackProgress(std::chrono::milliseconds position, std::chrono::milliseconds duration);

// Where a tap or drag at `fraction` of the waveform seeks: the duration times the fraction
// (clamped to 0..1), rounded half away from zero. Nothing while the duration is unknown.
std::optional<std::chrono::milliseconds> seekFractionTarget(double fraction, std::chrono::milliseconds duration);

// The start times of a transcript, to find the sentence under a playback position: the last
// segment in list order whose start is at or before the position; the first one while the
// position precedes it; -1 without segments. Segments are taken as the result lists them,
// unsorted; a list in time order (the usual case) is searched by halving, any other is walked
// from the end, which gives the same answer.
class SegmentTimeline {
public:
    SegmentTimeline() = default;
    explicit SegmentTimeline(const QList<TranscriptSegment> &segments);

    int indexAt(std::chrono::milliseconds position) const;
    int size() const { return int(starts_.size()); }

private:
    std::vector<qint64> starts_; // milliseconds
    bool inTimeOrder_ = true;
};
