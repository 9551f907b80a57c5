#include "recording_player.h"

#include "base/failure_log.h"
#include "base/log_categories.h"
#include "cloud/models/json_reading.h"
#include "host/app_host.h"

using std::chrono::milliseconds;

namespace {

// A reply's integer read leniently: an integer as is, a real number truncated, text parsed,
// anything else (or nothing) 0.
qint64 lenientInt(const engine::Value *value)
{
    if (!value)
        return 0;
    if (const std::int64_t *integer = value->asInt())
        return *integer;
    if (const double *real = value->asDouble())
        return asInt(supabase::Json(*real));
    if (const std::string *text = value->asString())
        return asInt(supabase::Json(*text));
    return 0;
}

// What a reply that is not a success was, for the log.
const char *failureOf(const engine::MethodReply &reply)
{
    return reply.kind == engine::MethodReply::Kind::Error ? reply.error.code.c_str() : "no handler";
}

} // namespace

engine::MethodChannel RecordingPlayer::channel()
{
    return app_host::channel(QStringLiteral("corvanta.ai/audio_player"));
}

void RecordingPlayer::pollState(std::function<void(const PlayerReport &)> onReport)
{
    // A reply callback rather than an awaiting coroutine: four calls a second are always in
    // flight somewhere.
    auto answer = [shared = std::weak_ptr(shared_), onReport = std::move(onReport)](const engine::MethodReply &reply) {
        const std::shared_ptr<Shared> player = shared.lock();
        if (!player)
            return;
        const bool read = reply.kind == engine::MethodReply::Kind::Success;
        if (!read && !player->pollFailing)
            qCDebug(lcPlayer) << "player state not read:" << failureOf(reply);
        player->pollFailing = !read;
        if (!read || reply.result.isNull())
            return;
        const milliseconds duration(lenientInt(reply.result.find("durationMs")));
        const engine::Value *playing = reply.result.find("isPlaying");
        onReport(PlayerReport{milliseconds(lenientInt(reply.result.find("positionMs"))),
                              duration > milliseconds::zero() ? std::optional(duration) : std::nullopt,
                              playing && playing->asBool() && *playing->asBool()});
    };
    channel().invokeMethod("state", {}, std::move(answer));
}

void RecordingPlayer::load(const QString &url, std::function<void(std::optional<milliseconds>)> onLoaded)
{
    auto answer = [shared = std::weak_ptr(shared_), onLoaded = std::move(onLoaded)](const engine::MethodReply &reply) {
        if (shared.expired())
            return;
        if (reply.kind == engine::MethodReply::Kind::Success) {
            onLoaded(milliseconds(lenientInt(reply.result.find("durationMs"))));
            return;
        }
        qCDebug(lcPlayer) << "audio not loaded:" << failureOf(reply);
        onLoaded(std::nullopt);
    };
    channel().invokeMethod("load", engine::ValueMap{{"url", url.toStdString()}}, std::move(answer));
}

void RecordingPlayer::pause()
{
    channel().invokeMethod("pause", {});
}

void RecordingPlayer::dispose()
{
    channel().invokeMethod("dispose");
}

QCoro::Task<bool> RecordingPlayer::call(std::string method, engine::Value arguments)
{
    try {
        auto calling = channel().call(method, arguments);
        co_await std::move(calling);
        co_return true;
    } catch (const std::exception &) {
        qCDebug(lcPlayer) << method.c_str() << "not done:" << describeFailure(std::current_exception());
    }
    co_return false;
}
