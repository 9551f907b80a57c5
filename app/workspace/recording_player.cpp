// The pane's conversation with the host's audio player and its loads from the cloud.

#include "recording_detail_pane_state.h"

#include "core/app_host.h"
#include "core/log_categories.h"
#include "core/models/json_reading.h"
#include "core/failure_log.h"

#include <algorithm>
#include <cmath>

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

void RecordingDetailPaneState::pollPlayerState()
{
    // A reply callback rather than an awaiting coroutine: four calls a second are always in
    // flight somewhere, and a reply that never comes (the host gone at exit) must leave nothing
    // waiting behind.
    QPointer<RecordingDetailPaneState> pane(this);
    audioPlayer().invokeMethod("state", {}, [self = pane](const engine::MethodReply &reply) {
        if (!self)
            return;
        const bool read = reply.kind == engine::MethodReply::Kind::Success;
        // The poll runs four times a second: only the first failure of a run is logged.
        if (!read && !self->stateReadFailing_)
            qCDebug(lcPlayer) << "player state not read:" << failureOf(reply);
        self->stateReadFailing_ = !read;
        if (!read || reply.result.isNull())
            return;
        const milliseconds position(lenientInt(reply.result.find("positionMs")));
        const milliseconds duration(lenientInt(reply.result.find("durationMs")));
        const engine::Value *playing = reply.result.find("isPlaying");
        const bool isPlaying = playing && playing->asBool() && *playing->asBool();
        // A zero or missing duration never replaces a known one.
        self->applyPlayback(position, duration > milliseconds::zero() ? std::optional(duration) : std::nullopt,
                            isPlaying);
    });
}

engine::MethodChannel RecordingDetailPaneState::audioPlayer()
{
    return app_host::channel(QStringLiteral("corvanta.ai/audio_player"));
}

QCoro::Task<> RecordingDetailPaneState::loadAudio()
{
    if (!recording_)
        co_return;
    QPointer<RecordingDetailPaneState> self(this);
    const QString recordingId = recording_->id;
    const quint64 run = ++audioLoadRun_;
    auto backend = this->backend();
    const auto current = [self, run, recordingId] {
        return self && self->audioLoadRun_ == run && self->shows(recordingId);
    };

    setAudioLoading(true);
    // Stops whatever played before another address is loaded: the host handles its calls in the
    // order they were sent, so the pause needs no wait. Neither host call is awaited here: the
    // host may take its time loading (or end first, at exit), and nothing should stay suspended
    // on a reply that never comes.
    audioPlayer().invokeMethod("pause", {});
    std::optional<QString> url;
    try {
        auto fetching = backend->fetchAudioUrl(recordingId);
        url = co_await std::move(fetching);
    } catch (const std::exception &) {
        qCDebug(lcPlayer) << "audio address not read:" << describeFailure(std::current_exception());
        if (current())
            self->setAudioLoading(false);
        co_return;
    }
    if (!current())
        co_return;
    if (!url) {
        qCDebug(lcPlayer) << "no audio address for the recording shown";
        self->setAudioLoading(false);
        co_return;
    }
    // The address is signed: it stays out of the log.
    audioPlayer().invokeMethod("load", engine::ValueMap{{"url", url->toStdString()}},
                               [self, current](const engine::MethodReply &reply) {
                                   if (!current())
                                       return;
                                   if (reply.kind == engine::MethodReply::Kind::Success)
                                       self->applyPlayback(milliseconds::zero(),
                                                           milliseconds(lenientInt(reply.result.find("durationMs"))),
                                                           false);
                                   else
                                       qCDebug(lcPlayer) << "audio not loaded:" << failureOf(reply);
                                   self->setAudioLoading(false);
                               });
}

QCoro::Task<> RecordingDetailPaneState::loadAiResult()
{
    const quint64 run = ++aiLoadRun_;
    if (!recording_ || !recording_->hasAiResult) {
        setAiResult(std::nullopt);
        setAiLoading(false);
        co_return;
    }
    QPointer<RecordingDetailPaneState> self(this);
    const QString recordingId = recording_->id;
    auto backend = this->backend();
    const auto current = [&] { return self && self->aiLoadRun_ == run && self->shows(recordingId); };

    setAiLoading(true);
    try {
        auto fetching = backend->fetchAiResult(recordingId);
        std::optional<AiResult> result = co_await std::move(fetching);
        if (!current())
            co_return;
        self->setAiResult(std::move(result));
        self->setAiLoading(false);
    } catch (const std::exception &) {
        qCDebug(lcCloud) << "AI result not loaded:" << describeFailure(std::current_exception());
        if (current())
            self->setAiLoading(false);
    }
}

QCoro::Task<bool> RecordingDetailPaneState::callPlayer(std::string method, engine::Value arguments)
{
    try {
        auto calling = audioPlayer().call(method, arguments);
        co_await std::move(calling);
        co_return true;
    } catch (const std::exception &) {
        qCDebug(lcPlayer) << method.c_str() << "not done:" << describeFailure(std::current_exception());
    }
    co_return false;
}

void RecordingDetailPaneState::togglePlayback()
{
    callPlayer(isPlaying_ ? "pause" : "play");
}

void RecordingDetailPaneState::seekToFraction(double fraction)
{
    if (const std::optional<milliseconds> target = seekFractionTarget(fraction, duration_))
        callPlayer("seek", engine::ValueMap{{"positionMs", std::int64_t(target->count())}});
}

void RecordingDetailPaneState::seekToMs(double positionMs)
{
    // Whole milliseconds; anything that is no number (never sent by the views) seeks to the start.
    seekTo(milliseconds(std::isfinite(positionMs) ? std::llround(std::clamp(positionMs, -1e15, 1e15)) : 0));
}

QCoro::Task<> RecordingDetailPaneState::seekTo(milliseconds position)
{
    QPointer<RecordingDetailPaneState> self(this);
    const std::int64_t target = clampToDuration(position).count();
    auto seeking = callPlayer("seek", engine::ValueMap{{"positionMs", target}});
    const bool sought = co_await std::move(seeking);
    if (!sought || !self || self->isPlaying_)
        co_return;
    auto playing = callPlayer("play");
    co_await std::move(playing);
}
