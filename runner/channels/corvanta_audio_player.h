#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QUrl>

class QAudioOutput;
class QMediaPlayer;

// What "load" and "state" answer. Times are whole milliseconds, never negative; 0 while unknown.
struct AudioPlayerState {
    qint64 positionMs = 0;
    qint64 durationMs = 0;
    bool isPlaying = false;
};

// Plays one recording from its address at a time, for the window's "corvanta.ai/audio_player"
// channel. A "load" is answered once its media is ready to play or has failed.
class CorvantaAudioPlayer : public QObject {
    Q_OBJECT
public:
    // The state once the media is ready or has failed; nullopt when a later load or a dispose
    // replaced this load before that, so that no caller waits for ever.
    using LoadCompletion = std::function<void(std::optional<AudioPlayerState> state)>;

    explicit CorvantaAudioPlayer(QObject *parent = nullptr);
    ~CorvantaAudioPlayer() override;

    // Drops the current player (and a load still waiting), then prepares the address.
    void load(const QUrl &address, LoadCompletion completion);
    // Does nothing without a player, and for media that failed: nothing could be heard, and
    // the state keeps saying that nothing plays.
    void play();
    void pause();
    // An exact seek; negative positions go to 0. Does nothing without a player.
    void seek(qint64 positionMs);
    AudioPlayerState state() const;
    // Drops the player and a load still waiting (answered with nullopt).
    void dispose();

private:
    // Answers the waiting load when the media has become ready or has failed.
    void observeStatus();
    bool mediaFailed() const;

    // One output serves every player: it stands for the default sound device, which does not
    // change with the recording. Declared first so that the player, which plays into it, goes
    // first.
    std::unique_ptr<QAudioOutput> audioOutput_;
    std::unique_ptr<QMediaPlayer> player_;
    LoadCompletion statusObservation_; // set while a load waits for its answer
};
