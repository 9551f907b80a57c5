#include "playback_rules.h"

#include <algorithm>
#include <cmath>

using std::chrono::milliseconds;

milliseconds clampToDuration(milliseconds value, milliseconds duration)
{
    if (value < milliseconds::zero())
        return milliseconds::zero();
    if (duration > milliseconds::zero() && value > duration)
        return duration;
    return value;
}

double playbackProgress(milliseconds position, milliseconds duration)
{
    if (duration.count() <= 0)
        return 0;
    return std::clamp(double(position.count()) / double(duration.count()), 0.0, 1.0);
}

std::optional<milliseconds> seekFractionTarget(double fraction, milliseconds duration)
{
    if (duration.count() <= 0)
        return std::nullopt;
    // NaN (a zero-width area's division) counts as the start.
    const double share = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    const auto target = milliseconds(std::llround(double(duration.count()) * share));
    return clampToDuration(target, duration);
}

SegmentTimeline::SegmentTimeline(const QList<TranscriptSegment> &segments)
{
    starts_.reserve(segments.size());
    for (const TranscriptSegment &segment : segments)
        starts_.push_back(segment.start.count());
    inTimeOrder_ = std::is_sorted(starts_.cbegin(), starts_.cend());
}

int SegmentTimeline::indexAt(milliseconds position) const
{
    if (starts_.empty())
        return -1;
    const qint64 at = position.count();
    if (inTimeOrder_) {
        // The first start after the position; the one before it is the last at or before.
        const auto after = std::upper_bound(starts_.cbegin(), starts_.cend(), at);
        return after == starts_.cbegin() ? 0 : int(after - starts_.cbegin()) - 1;
    }
    for (int i = int(starts_.size()) - 1; i >= 0; --i) {
        if (starts_[size_t(i)] <= at)
            return i;
    }
    return 0;
}
