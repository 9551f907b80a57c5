#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/method_channel.h"

// What the host's player says it is doing.
struct PlayerReport {
    std::chrono::milliseconds position{0};
    // Nothing when the host sent none or zero: that never replaces a known length.
    std::optional<std::chrono::milliseconds> duration;
    bool playing = false;
};

// The host's audio player ("corvanta.ai/audio_player") as a recording pane drives it. It knows
// nothing of who asks: answers go to the callbacks given, and none is called once the player is
// gone. Only `call` is awaited; the others leave nothing suspended on a reply that never comes
// (the host gone at exit).
class RecordingPlayer {
public:
    // One "state" round trip; a successful answer with a value reaches `onReport` when it
    // arrives, whatever came before.
    void pollState(std::function<void(const PlayerReport &)> onReport);
    // Has the host load the address; `onLoaded` gets the length it answers, or nothing when the
    // load failed. The address is signed: it stays out of the log.
    void load(const QString &url, std::function<void(std::optional<std::chrono::milliseconds>)> onLoaded);
    void pause();
    // Tells the host to release its player.
    void dispose();
    // One call; false (logged) when it failed.
    static QCoro::Task<bool> call(std::string method, engine::Value arguments = {});

private:
    static engine::MethodChannel channel();

    // Shared with the answers under way, which may outlive the player: they drop themselves
    // once it is gone.
    struct Shared {
        // The last poll failed: its failure is logged once, not four times a second.
        bool pollFailing = false;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};
