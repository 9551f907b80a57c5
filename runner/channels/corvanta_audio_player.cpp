#include "corvanta_audio_player.h"

#include <algorithm>

#include <QAudioOutput>
#include <QMediaPlayer>

#include "log_categories.h"

CorvantaAudioPlayer::CorvantaAudioPlayer(QObject *parent) : QObject(parent) {}

CorvantaAudioPlayer::~CorvantaAudioPlayer()
{
    dispose();
}

void CorvantaAudioPlayer::load(const QUrl &address, LoadCompletion completion)
{
    dispose();
    if (!audioOutput_)
        audioOutput_ = std::make_unique<QAudioOutput>();
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(audioOutput_.get());
    statusObservation_ = std::move(completion);
    // GStreamer first reports buffered media with no duration: only a known duration, loaded
    // media, or a failure ends the wait.
    connect(player_.get(), &QMediaPlayer::mediaStatusChanged, this, &CorvantaAudioPlayer::observeStatus);
    connect(player_.get(), &QMediaPlayer::durationChanged, this, &CorvantaAudioPlayer::observeStatus);
    connect(player_.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString &errorString) {
                // The address carries its signature: only the host is logged.
                qCWarning(lcHostPlayer) << "a recording from" << player_->source().host() << "cannot be played:" << error
                                    << errorString;
                observeStatus();
            });
    player_->setSource(address);
    observeStatus();
}

void CorvantaAudioPlayer::observeStatus()
{
    if (!statusObservation_ || !player_)
        return;
    const bool ready = player_->duration() > 0 || player_->mediaStatus() == QMediaPlayer::LoadedMedia;
    if (!ready && !mediaFailed())
        return;
    const LoadCompletion completion = std::exchange(statusObservation_, nullptr);
    completion(state());
}

bool CorvantaAudioPlayer::mediaFailed() const
{
    return player_->mediaStatus() == QMediaPlayer::InvalidMedia || player_->error() != QMediaPlayer::NoError;
}

void CorvantaAudioPlayer::play()
{
    if (player_ && !mediaFailed())
        player_->play();
}

void CorvantaAudioPlayer::pause()
{
    if (player_)
        player_->pause();
}

void CorvantaAudioPlayer::seek(qint64 positionMs)
{
    if (player_)
        player_->setPosition(std::max<qint64>(positionMs, 0));
}

AudioPlayerState CorvantaAudioPlayer::state() const
{
    // Qt hands out whole milliseconds already; an unknown or endless duration is 0 there.
    AudioPlayerState state;
    if (player_) {
        state.positionMs = std::max<qint64>(player_->position(), 0);
        state.durationMs = std::max<qint64>(player_->duration(), 0);
        state.isPlaying = player_->playbackState() == QMediaPlayer::PlayingState;
    }
    return state;
}

void CorvantaAudioPlayer::dispose()
{
    if (const LoadCompletion superseded = std::exchange(statusObservation_, nullptr))
        superseded(std::nullopt);
    // Destroying the player stops it; nothing is heard after this.
    player_.reset();
}
