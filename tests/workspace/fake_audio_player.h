#pragma once

#include <QCoreApplication>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

#include "engine/method_channel.h"
#include "fake_host.h"

// The host's "corvanta.ai/audio_player" in memory: it records every call and keeps a player's
// state as the host would ("play" and "pause" set the playing flag, "seek" the position, "load"
// the duration). "load" and "state" are answered at once unless told to hold them, so that a test
// can answer them late and in any order; `failing` answers every call with an error.
class FakeAudioPlayer {
public:
    struct Call {
        std::string method;
        engine::Value arguments;
    };

    std::vector<Call> calls;
    qint64 positionMs = 0;
    qint64 durationMs = 0;
    bool isPlaying = false;
    // The duration a load finds.
    qint64 loadedDurationMs = 125000;
    bool holdLoads = false;
    bool holdStates = false;
    bool failing = false;
    std::vector<engine::MethodResult> heldLoads;
    std::vector<engine::MethodResult> heldStates;

    explicit FakeAudioPlayer(FakeHost &host)
    {
        host.hostChannel(QStringLiteral("corvanta.ai/audio_player"))
            .setMethodCallHandler([this](const engine::MethodCall &call, const engine::MethodResult &result) {
                handle(call, result);
            });
    }

    engine::Value stateMap() const
    {
        return engine::ValueMap{{"positionMs", std::int64_t(positionMs)},
                                {"durationMs", std::int64_t(durationMs)},
                                {"isPlaying", isPlaying}};
    }

    QStringList methods() const
    {
        QStringList names;
        for (const Call &call : calls)
            names << QString::fromStdString(call.method);
        return names;
    }

    // The calls of one method, oldest first.
    std::vector<Call> callsOf(const std::string &method) const
    {
        std::vector<Call> found;
        for (const Call &call : calls) {
            if (call.method == method)
                found.push_back(call);
        }
        return found;
    }

    int count(const std::string &method) const { return int(callsOf(method).size()); }

    // Answers every held "load" and "state" with null, so that no call is left waiting.
    void answerHeld()
    {
        for (const engine::MethodResult &result : std::exchange(heldLoads, {}))
            result.success();
        for (const engine::MethodResult &result : std::exchange(heldStates, {}))
            result.success();
    }

    // Answers the oldest held load with the state map of a load that found `duration`.
    void answerLoad(size_t index, qint64 duration)
    {
        durationMs = duration;
        positionMs = 0;
        heldLoads.at(index).success(stateMap());
    }

private:
    void handle(const engine::MethodCall &call, const engine::MethodResult &result)
    {
        calls.push_back({call.method, call.arguments});
        if (failing)
            return result.error("audio_player_unavailable", "오디오 플레이어를 준비하지 못했습니다.");
        if (call.method == "load") {
            if (holdLoads)
                return heldLoads.push_back(result);
            durationMs = loadedDurationMs;
            positionMs = 0;
            isPlaying = false;
            return result.success(stateMap());
        }
        if (call.method == "state") {
            if (holdStates)
                return heldStates.push_back(result);
            return result.success(stateMap());
        }
        if (call.method == "play")
            isPlaying = true;
        else if (call.method == "pause")
            isPlaying = false;
        else if (call.method == "seek") {
            const engine::Value *target = call.arguments.find("positionMs");
            positionMs = target && target->asInt() ? *target->asInt() : 0;
        } else if (call.method != "dispose") {
            return result.notImplemented();
        }
        result.success();
    }
};

// Delivers every queued channel message and reply, and what they started, in this thread.
inline void deliverQueued()
{
    for (int round = 0; round < 40; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}
