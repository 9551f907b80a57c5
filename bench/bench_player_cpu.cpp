// CPU of a process that plays a file, in one of two forms:
//   bench_player_cpu floor   FILE SECONDS   Qt's media player alone (the floor)
//   bench_player_cpu channel FILE SECONDS   the host's audio player channel, asked for "state"
//                                           every 250 ms through the messenger, as the
//                                           recording pane does
// Prints "cpu_ms=<user+system of all threads> wall_ms=<n> polls=<n>", measured from the moment
// the position first advances until SECONDS later. bench/player_cpu_bench.py runs both in turn.
#include <sys/resource.h>

#include <cstdio>
#include <functional>

#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include "channels/audio_player_channel.h"
#include "channels/channel_names.h"
#include "channels/corvanta_audio_player.h"
#include "engine/binary_messenger.h"
#include "engine/method_channel.h"

namespace {

double cpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Waits until position() reports playback under way, then measures for the given time.
class Measurement {
public:
    Measurement(int seconds, std::function<qint64()> position) : seconds_(seconds), position_(std::move(position))
    {
        QObject::connect(&check_, &QTimer::timeout, [this] {
            if (position_() <= 0)
                return;
            check_.stop();
            cpu_ = cpuMilliseconds();
            wall_.start();
            QTimer::singleShot(seconds_ * 1000, Qt::PreciseTimer, [this] {
                std::printf("cpu_ms=%.1f wall_ms=%lld polls=%d\n", cpuMilliseconds() - cpu_,
                            static_cast<long long>(wall_.elapsed()), polls);
                QCoreApplication::quit();
            });
        });
        check_.start(5);
    }
    int polls = 0;

private:
    int seconds_;
    std::function<qint64()> position_;
    QTimer check_;
    QElapsedTimer wall_;
    double cpu_ = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 4 || (args[1] != QLatin1String("floor") && args[1] != QLatin1String("channel"))) {
        std::fprintf(stderr, "usage: bench_player_cpu floor|channel FILE SECONDS\n");
        return 2;
    }
    const QUrl file = QUrl::fromLocalFile(args[2]);
    const int seconds = args[3].toInt();

    if (args[1] == QLatin1String("floor")) {
        QAudioOutput output;
        QMediaPlayer player;
        player.setAudioOutput(&output);
        player.setSource(file);
        player.play();
        Measurement measurement(seconds, [&player] { return player.position(); });
        return QCoreApplication::exec();
    }

    engine::BinaryMessenger host;
    engine::BinaryMessenger app;
    engine::BinaryMessenger::connect(host, app);
    CorvantaAudioPlayer player;
    engine::MethodChannel(&host, channel_names::audioPlayer).setMethodCallHandler(audioPlayerChannelHandler(&player));
    const engine::MethodChannel channel(&app, channel_names::audioPlayer);
    qint64 lastPosition = 0;
    Measurement measurement(seconds, [&lastPosition] { return lastPosition; });
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        channel.invokeMethod("state", {}, [&](const engine::MethodReply &reply) {
            ++measurement.polls;
            const engine::Value *position = reply.result.find("positionMs");
            if (position && position->asInt())
                lastPosition = *position->asInt();
        });
    });
    channel.invokeMethod("load", engine::ValueMap{{"url", file.toString().toStdString()}},
                         [&](const engine::MethodReply &) {
                             channel.invokeMethod("play");
                             poll.start(250);
                         });
    return QCoreApplication::exec();
}
