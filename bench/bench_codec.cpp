// Throughput of the method-channel encoding on the payloads the application really sends.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/standard_codec.h"

using namespace engine;
namespace codec = engine::standard_codec;

namespace {

// What the player reports several times a second while audio plays.
Value playerState()
{
    return Value(ValueMap{
        {"positionMs", 754'321},
        {"durationMs", 3'612'000},
        {"isPlaying", true},
        {"isReady", true},
    });
}

// The shape of the recordings list the home page loads: mostly text, some integers and flags.
Value recordingList()
{
    ValueList items;
    items.reserve(1000);
    for (int i = 0; i < 1000; ++i) {
        char id[40];
        std::snprintf(id, sizeof id, "3f2a9c1e-7b4d-4e8a-9f10-%012d", i);
        char name[64];
        std::snprintf(name, sizeof name, "주간 회의 녹음 %04d.m4a", i);
        char created[32];
        std::snprintf(created, sizeof created, "2024-%02d-%02dT09:%02d:00.000Z", 1 + i % 12,
                      1 + i % 28, i % 60);
        items.emplace_back(ValueMap{
            {"id", id},
            {"fileName", name},
            {"sizeBytes", static_cast<std::int64_t>(1'500'000) * (i + 1)},
            {"durationMs", 60'000 + i * 1'000},
            {"createdAt", created},
            {"updatedAt", created},
            {"status", i % 7 == 0 ? "processing" : "done"},
            {"isFavorite", i % 5 == 0},
            {"hasTranscript", i % 3 != 0},
            {"language", "ko"},
        });
    }
    return Value(std::move(items));
}

Value megabyte()
{
    Bytes bytes(1 << 20);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31);
    return Value(std::move(bytes));
}

void encode(benchmark::State &state, const Value &value)
{
    std::int64_t size = 0;
    for (auto _ : state) {
        QByteArray bytes = codec::encodeValue(value);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["message_bytes"] = static_cast<double>(size);
}

void decode(benchmark::State &state, const Value &value)
{
    const QByteArray bytes = codec::encodeValue(value);
    for (auto _ : state) {
        Value decoded = codec::decodeValue(bytes);
        benchmark::DoNotOptimize(&decoded);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["message_bytes"] = static_cast<double>(bytes.size());
}

void BM_EncodePlayerState(benchmark::State &state) { encode(state, playerState()); }
void BM_DecodePlayerState(benchmark::State &state) { decode(state, playerState()); }
void BM_EncodeRecordingList(benchmark::State &state) { encode(state, recordingList()); }
void BM_DecodeRecordingList(benchmark::State &state) { decode(state, recordingList()); }
void BM_EncodeMegabyte(benchmark::State &state) { encode(state, megabyte()); }
void BM_DecodeMegabyte(benchmark::State &state) { decode(state, megabyte()); }

} // namespace

BENCHMARK(BM_EncodePlayerState);
BENCHMARK(BM_DecodePlayerState);
BENCHMARK(BM_EncodeRecordingList);
BENCHMARK(BM_DecodeRecordingList);
BENCHMARK(BM_EncodeMegabyte);
BENCHMARK(BM_DecodeMegabyte);

BENCHMARK_MAIN();
