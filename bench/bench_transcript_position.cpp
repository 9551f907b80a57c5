// Finding the transcript sentence under the playback position, which the recording pane does on
// every 250 ms poll: the search by halving over the start times of a transcript in time order,
// beside the plain walk from the last sentence back (the floor it replaces), and building the
// start times once when an AI result arrives.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "workspace/recording_detail/playback_rules.h"

using std::chrono::milliseconds;

namespace {

// `count` sentences 4.2 s apart, in time order.
QList<TranscriptSegment> transcript(int count)
{
    QList<TranscriptSegment> segments;
    segments.reserve(count);
    for (int i = 0; i < count; ++i)
        segments.append({QStringLiteral("화자 1"), QStringLiteral("문장"), milliseconds(qint64(i) * 4200)});
    return segments;
}

// The floor: from the last sentence back to the first whose start is at or before the position.
int walkFromTheEnd(const QList<TranscriptSegment> &segments, milliseconds position)
{
    for (qsizetype i = segments.size() - 1; i >= 0; --i) {
        if (segments[i].start <= position)
            return int(i);
    }
    return segments.isEmpty() ? -1 : 0;
}

// Positions spread over the whole recording, visited in a fixed pseudo-random order.
std::vector<milliseconds> positions(int count)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<qint64> within(0, qint64(count) * 4200);
    std::vector<milliseconds> out(1024);
    for (auto &position : out)
        position = milliseconds(within(random));
    return out;
}

void BM_ActiveSegmentByHalving(benchmark::State &state)
{
    const int count = int(state.range(0));
    const SegmentTimeline timeline(transcript(count));
    const std::vector<milliseconds> at = positions(count);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(timeline.indexAt(at[next]));
        next = (next + 1) % at.size();
    }
}

void BM_ActiveSegmentWalkFromEnd(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QList<TranscriptSegment> segments = transcript(count);
    const std::vector<milliseconds> at = positions(count);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(walkFromTheEnd(segments, at[next]));
        next = (next + 1) % at.size();
    }
}

void BM_BuildTimeline(benchmark::State &state)
{
    const QList<TranscriptSegment> segments = transcript(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(SegmentTimeline(segments));
}

} // namespace

BENCHMARK(BM_ActiveSegmentByHalving)->Arg(100)->Arg(10000);
BENCHMARK(BM_ActiveSegmentWalkFromEnd)->Arg(100)->Arg(10000);
BENCHMARK(BM_BuildTimeline)->Arg(10000);

BENCHMARK_MAIN();
