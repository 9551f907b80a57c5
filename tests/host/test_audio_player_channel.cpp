// The audio player channel over real GStreamer playback of WAV files made with sox, served
// over HTTP by a server in this process (the tests of the controls load them from disk straight
// into the player). No sound server is needed: GStreamer plays into a sink that keeps real time.
#include <httplib.h>

#include <limits>
#include <thread>

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include "channel_harness.h"
#include "channels/audio_player_channel.h"
#include "channels/channel_names.h"
#include "channels/corvanta_audio_player.h"

using engine::MethodReply;
using engine::Value;
using engine::ValueList;
using engine::ValueMap;

namespace {

Value stateMap(std::int64_t positionMs, std::int64_t durationMs, bool isPlaying)
{
    return ValueMap{{Value("positionMs"), Value(positionMs)},
                    {Value("durationMs"), Value(durationMs)},
                    {Value("isPlaying"), Value(isPlaying)}};
}

std::int64_t positionIn(const Value &state)
{
    const Value *position = state.find("positionMs");
    return position && position->asInt() ? *position->asInt() : -1;
}

bool playingIn(const Value &state)
{
    const Value *playing = state.find("isPlaying");
    return playing && playing->asBool() && *playing->asBool();
}

// Serves a folder's files over HTTP (ranges included) on a port of its own; anything else is 404.
class FileServer {
public:
    explicit FileServer(const QString &folder)
    {
        server_.set_mount_point("/", folder.toStdString());
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FileServer()
    {
        server_.stop();
        thread_.join();
    }
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(path); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Takes connections and never answers: a media server that has stopped responding.
class SilentServer {
public:
    SilentServer()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection())
                socket->setParent(&server_);
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/silent.wav").arg(server_.serverPort()); }

private:
    QTcpServer server_;
};

} // namespace

class TestAudioPlayerChannel : public QObject {
    Q_OBJECT

    QTemporaryDir media;
    std::unique_ptr<FileServer> files;
    ChannelHarness *link = nullptr;
    CorvantaAudioPlayer *player = nullptr;

    QString fileUrl(const QString &name) const { return QUrl::fromLocalFile(media.filePath(name)).toString(); }

    MethodReply call(const std::string &method, const Value &arguments = {}, int limitMs = 10000)
    {
        const auto reply = callAndWait(&link->app, channel_names::audioPlayer, method, arguments, limitMs);
        if (!reply)
            qFatal("no answer to %s", method.c_str());
        return *reply;
    }

    Value success(const std::string &method, const Value &arguments = {})
    {
        const MethodReply reply = call(method, arguments);
        if (reply.kind != MethodReply::Kind::Success)
            qFatal("%s answered %s %s", method.c_str(), replyKindName(reply.kind), reply.error.code.c_str());
        return reply.result;
    }

    Value load(const QString &url) { return success("load", ValueMap{{"url", url.toStdString()}}); }

    // Loads a file of the media folder straight into the player, for the tests of the controls:
    // the channel plays only web addresses, and GStreamer takes a seek into a stream over HTTP
    // only a while after it reported the media ready. False when the load got no answer.
    bool loadFromDisk(const QString &name)
    {
        bool answered = false;
        player->load(QUrl::fromLocalFile(media.filePath(name)), [&answered](std::optional<AudioPlayerState>) { answered = true; });
        return QTest::qWaitFor([&answered] { return answered; }, 10000);
    }

    // Sends "load" for an address; its answer lands in *answer whenever it comes.
    void sendLoad(const QString &url, std::optional<MethodReply> *answer)
    {
        engine::MethodChannel(&link->app, channel_names::audioPlayer)
            .invokeMethod("load", ValueMap{{"url", url.toStdString()}}, [answer](const MethodReply &r) { *answer = r; });
    }

    static bool makeWav(const QString &path, const QStringList &soxSynth)
    {
        QProcess sox;
        sox.start(QStringLiteral("sox"), QStringList{"-n", "-r", "10000", "-b", "16", "-c", "1", path, "synth"} + soxSynth);
        return sox.waitForFinished(20000) && sox.exitCode() == 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(media.isValid());
        QVERIFY(makeWav(media.filePath("six-seconds.wav"), {"6", "sine", "440"}));
        // 12,346 samples at 10 kHz.
        QVERIFY(makeWav(media.filePath("short.wav"), {"1.2346", "sine", "440"}));
        QFile text(media.filePath("notes.wav"));
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("these are not sound samples\n") > 0);
        text.close();
        files = std::make_unique<FileServer>(media.path());
    }

    void init()
    {
        link = new ChannelHarness;
        player = new CorvantaAudioPlayer;
        engine::MethodChannel(&link->host, channel_names::audioPlayer).setMethodCallHandler(audioPlayerChannelHandler(player));
    }

    void cleanup()
    {
        delete player;
        delete link;
    }

    void stateBeforeAnyLoadIsZeroAndControlsDoNothing()
    {
        QCOMPARE(success("state"), stateMap(0, 0, false));
        for (const char *method : {"play", "pause", "dispose"})
            QCOMPARE(success(method), Value());
        QCOMPARE(success("seek", ValueMap{{"positionMs", 1000}}), Value());
        QCOMPARE(success("state"), stateMap(0, 0, false));
    }

    void loadAnswersOnceTheMediaIsReady_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("durationMs");
        QTest::newRow("http") << files->url("six-seconds.wav") << 6000;
        // Qt hands out whole milliseconds, cut below the millisecond: 1.2346 s is 1234 ms.
        QTest::newRow("length between milliseconds") << files->url("short.wav") << 1234;
    }

    void loadAnswersOnceTheMediaIsReady()
    {
        QFETCH(QString, url);
        QFETCH(int, durationMs);
        QCOMPARE(load(url), stateMap(0, durationMs, false));
        QCOMPARE(success("state"), stateMap(0, durationMs, false));
    }

    // A failed item answers a normal state map, and the player stays silent afterwards.
    void unplayableAddressesAnswerAZeroState_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("404") << files->url("missing.wav");
        QTest::newRow("not audio") << files->url("notes.wav");
        QTest::newRow("refused connection") << QStringLiteral("http://127.0.0.1:9/a.wav");
    }

    void unplayableAddressesAnswerAZeroState()
    {
        QFETCH(QString, url);
        QCOMPARE(load(url), stateMap(0, 0, false));
        QCOMPARE(success("play"), Value());
        QTest::qWait(200);
        QCOMPARE(success("state"), stateMap(0, 0, false));
    }

    void invalidLoadArgumentsAreRefusedAndThePlayerKeepsPlaying_data()
    {
        QTest::addColumn<Value>("arguments");
        QTest::newRow("no arguments") << Value();
        QTest::newRow("text") << Value("file:///tmp/a.wav");
        QTest::newRow("list") << Value(ValueList{Value("url")});
        QTest::newRow("no url") << Value(ValueMap{{"address", "file:///tmp/a.wav"}});
        QTest::newRow("numeric url") << Value(ValueMap{{"url", 42}});
        QTest::newRow("null url") << Value(ValueMap{{"url", nullptr}});
        QTest::newRow("empty url") << Value(ValueMap{{"url", ""}});
        QTest::newRow("spaces") << Value(ValueMap{{"url", "not an address"}});
        QTest::newRow("relative") << Value(ValueMap{{"url", "recordings/a.wav"}});
        QTest::newRow("numeric key") << Value(ValueMap{{"url", "file:///tmp/a.wav"}, {7, "x"}});
        // Only the cloud's web addresses are played, never what else GStreamer would read.
        QTest::newRow("local file") << Value(ValueMap{{"url", "file:///etc/passwd"}});
        QTest::newRow("playable local file") << Value(ValueMap{{"url", fileUrl("short.wav").toStdString()}});
        QTest::newRow("web address without a host") << Value(ValueMap{{"url", "http:///six-seconds.wav"}});
        QTest::newRow("other scheme") << Value(ValueMap{{"url", "rtsp://127.0.0.1/six-seconds.wav"}});
    }

    void invalidLoadArgumentsAreRefusedAndThePlayerKeepsPlaying()
    {
        QFETCH(Value, arguments);
        load(files->url("six-seconds.wav"));
        success("play");
        QTRY_VERIFY(positionIn(success("state")) > 0);

        const MethodReply reply = call("load", arguments);
        QCOMPARE(reply.kind, MethodReply::Kind::Error);
        QCOMPARE(reply.error.code, std::string("invalid_audio_url"));
        QCOMPARE(reply.error.message, std::string("재생할 녹음 주소를 확인하지 못했습니다."));
        QVERIFY(reply.error.details.isNull());

        const Value after = success("state");
        QVERIFY(playingIn(after));
        QCOMPARE(after.find("durationMs")->asInt() ? *after.find("durationMs")->asInt() : -1, 6000);
        QTRY_VERIFY(positionIn(success("state")) > positionIn(after));
    }

    // The first address never answers; the second load replaces it. The first call is answered
    // null (its caller has moved on) and only the second gets a state.
    void secondQuickLoadReplacesTheFirst()
    {
        SilentServer silent;
        std::optional<MethodReply> first;
        std::optional<MethodReply> second;
        sendLoad(silent.url(), &first);
        sendLoad(files->url("short.wav"), &second);
        QTRY_VERIFY(first.has_value() && second.has_value());
        QCOMPARE(first->kind, MethodReply::Kind::Success);
        QCOMPARE(first->result, Value());
        QCOMPARE(second->result, stateMap(0, 1234, false));
    }

    void disposeAnswersAWaitingLoadAndEmptiesThePlayer()
    {
        SilentServer silent;
        std::optional<MethodReply> waiting;
        sendLoad(silent.url(), &waiting);
        QTest::qWait(300);
        QVERIFY(!waiting); // the server never answers, so neither does the load

        QCOMPARE(success("dispose"), Value());
        QTRY_VERIFY(waiting.has_value());
        QCOMPARE(waiting->result, Value());
        QCOMPARE(success("state"), stateMap(0, 0, false));

        load(files->url("six-seconds.wav"));
        success("play");
        QTRY_VERIFY(playingIn(success("state")));
        QCOMPARE(success("dispose"), Value());
        QCOMPARE(success("state"), stateMap(0, 0, false));
    }

    void seeksAreExactNonIntegersGoToTheStartAndFarOnesToTheEnd_data()
    {
        QTest::addColumn<Value>("arguments");
        QTest::addColumn<int>("positionMs");
        QTest::newRow("2500") << Value(ValueMap{{"positionMs", 2500}}) << 2500;
        QTest::newRow("1") << Value(ValueMap{{"positionMs", 1}}) << 1;
        QTest::newRow("1234") << Value(ValueMap{{"positionMs", 1234}}) << 1234;
        QTest::newRow("5999") << Value(ValueMap{{"positionMs", 5999}}) << 5999;
        QTest::newRow("negative") << Value(ValueMap{{"positionMs", -500}}) << 0;
        QTest::newRow("text") << Value(ValueMap{{"positionMs", "abc"}}) << 0;
        QTest::newRow("real number") << Value(ValueMap{{"positionMs", 1500.5}}) << 0;
        QTest::newRow("no key") << Value(ValueMap{{"position", 1500}}) << 0;
        QTest::newRow("no arguments") << Value() << 0;
        QTest::newRow("list") << Value(ValueList{Value(1500)}) << 0;
        QTest::newRow("beyond the end") << Value(ValueMap{{"positionMs", std::int64_t(1000000000000)}}) << 6000;
        QTest::newRow("largest integer") << Value(ValueMap{{"positionMs", std::numeric_limits<std::int64_t>::max()}})
                                         << 6000;
    }

    void seeksAreExactNonIntegersGoToTheStartAndFarOnesToTheEnd()
    {
        QFETCH(Value, arguments);
        QFETCH(int, positionMs);
        QVERIFY(loadFromDisk("six-seconds.wav"));
        QCOMPARE(success("seek", ValueMap{{"positionMs", 3000}}), Value());
        QTRY_COMPARE(positionIn(success("state")), std::int64_t(3000));
        QCOMPARE(success("seek", arguments), Value());
        QTRY_COMPARE(positionIn(success("state")), std::int64_t(positionMs));
        QTest::qWait(100); // the seek has settled, not merely passed the mark
        QCOMPARE(success("state"), stateMap(positionMs, 6000, false));
    }

    void positionAdvancesWhilePlayingAndHoldsWhenPaused()
    {
        QVERIFY(loadFromDisk("six-seconds.wav"));
        success("seek", ValueMap{{"positionMs", 1000}});
        success("play");
        QTRY_VERIFY(playingIn(success("state")));
        QTest::qWait(800);
        const std::int64_t played = positionIn(success("state"));
        QVERIFY2(played >= 1500 && played <= 2500, qPrintable(QString::number(played)));

        success("pause");
        QTRY_VERIFY(!playingIn(success("state")));
        const std::int64_t paused = positionIn(success("state"));
        QTest::qWait(400);
        QCOMPARE(success("state"), stateMap(paused, 6000, false));
    }

    void playingToTheEndStops()
    {
        load(files->url("short.wav"));
        success("play");
        QTRY_VERIFY_WITH_TIMEOUT(!playingIn(success("state")) && positionIn(success("state")) > 1000, 5000);
    }

    void unknownMethodsAreNotImplemented()
    {
        QCOMPARE(call("stop").kind, MethodReply::Kind::NotImplemented);
    }

    void everyCallAfterThePlayerIsGoneIsUnavailable_data()
    {
        QTest::addColumn<QString>("method");
        for (const char *method : {"load", "play", "pause", "seek", "state", "dispose", "stop"})
            QTest::newRow(method) << QString::fromLatin1(method);
    }

    void everyCallAfterThePlayerIsGoneIsUnavailable()
    {
        QFETCH(QString, method);
        delete player;
        player = nullptr;
        const MethodReply reply = call(method.toStdString(), ValueMap{{"url", files->url("short.wav").toStdString()}});
        QCOMPARE(reply.kind, MethodReply::Kind::Error);
        QCOMPARE(reply.error.code, std::string("audio_player_unavailable"));
        QCOMPARE(reply.error.message, std::string("오디오 플레이어를 준비하지 못했습니다."));
    }

    // A window closing while a load waits must not leave that call hanging.
    void playerDestroyedWhileLoadingAnswersTheLoad()
    {
        SilentServer silent;
        std::optional<MethodReply> waiting;
        sendLoad(silent.url(), &waiting);
        QTest::qWait(200);
        delete player;
        player = nullptr;
        QTRY_VERIFY(waiting.has_value());
        QCOMPARE(waiting->result, Value());
    }
};

int main(int argc, char *argv[])
{
    // As the program does: Qt's other media backend crashes without an audio device.
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QCoreApplication application(argc, argv);
    TestAudioPlayerChannel test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_audio_player_channel.moc"
