#include "audio_player_channel.h"

#include <optional>

#include <QPointer>
#include <QUrl>

#include "channel_args.h"
#include "corvanta_audio_player.h"
#include "engine/web_address.h"
#include "log_categories.h"

using engine::MethodCall;
using engine::MethodResult;
using engine::Value;
using engine::ValueMap;

namespace {

Value stateMap(const AudioPlayerState &state)
{
    return ValueMap{
        {Value("positionMs"), Value(static_cast<std::int64_t>(state.positionMs))},
        {Value("durationMs"), Value(static_cast<std::int64_t>(state.durationMs))},
        {Value("isPlaying"), Value(state.isPlaying)},
    };
}

// Recordings are served by the cloud: only a web address is played. The address comes from
// the cloud's answer, and GStreamer would as readily read a local file or a device.
std::optional<QUrl> loadAddress(const Value &arguments)
{
    const engine::ValueMap *map = channel_args::textKeyedMap(arguments);
    const std::string *text = map ? channel_args::text(*map, "url") : nullptr;
    if (!text)
        return std::nullopt;
    const QString address = QString::fromStdString(*text);
    if (!engine::isWebAddress(address))
        return std::nullopt;
    return QUrl(address, QUrl::StrictMode);
}

// Anything but an integer under "positionMs" seeks to the start.
qint64 seekPosition(const Value &arguments)
{
    const Value *position = arguments.find("positionMs");
    const std::int64_t *ms = position ? position->asInt() : nullptr;
    return ms ? *ms : 0;
}

void handle(CorvantaAudioPlayer &player, const MethodCall &call, const MethodResult &result)
{
    if (call.method == "load") {
        const std::optional<QUrl> address = loadAddress(call.arguments);
        if (!address) {
            qCDebug(lcHostPlayer) << "load refused: no usable address in its arguments";
            result.error("invalid_audio_url", "재생할 녹음 주소를 확인하지 못했습니다.");
            return;
        }
        player.load(*address, [result](std::optional<AudioPlayerState> state) {
            // A load that a later one replaced is answered null: the caller has moved on to
            // another recording and drops the answer.
            result.success(state ? stateMap(*state) : Value());
        });
    } else if (call.method == "play") {
        player.play();
        result.success();
    } else if (call.method == "pause") {
        player.pause();
        result.success();
    } else if (call.method == "seek") {
        player.seek(seekPosition(call.arguments));
        result.success();
    } else if (call.method == "state") {
        result.success(stateMap(player.state()));
    } else if (call.method == "dispose") {
        player.dispose();
        result.success();
    } else {
        result.notImplemented();
    }
}

} // namespace

engine::MethodCallHandler audioPlayerChannelHandler(CorvantaAudioPlayer *player)
{
    return [weakPlayer = QPointer<CorvantaAudioPlayer>(player)](const MethodCall &call, const MethodResult &result) {
        CorvantaAudioPlayer *player = weakPlayer.data();
        if (!player) {
            qCDebug(lcHostPlayer) << "a call reached the player after its window was gone";
            result.error("audio_player_unavailable", "오디오 플레이어를 준비하지 못했습니다.");
            return;
        }
        handle(*player, call, result);
    };
}
