// The recording detail pane's rules against the host's audio player channel (in memory) and a
// scripted cloud: the poll, the loads and their id checks, late replies, seeking and playback.
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "fake_audio_player.h"
#include "fake_host.h"
#include "fake_workspace.h"
#include "workspace/recording_detail/recording_detail_pane_state.h"
#include "workspace/recording_detail/waveform_painter.h"
#include "workspace_fixtures.h"

using namespace std::chrono_literals;
using fake_workspace::FakeBackend;
using fake_workspace::FakeClock;
using std::chrono::milliseconds;

namespace {

AiResult transcriptResult(std::initializer_list<qint64> startsMs)
{
    AiResult result;
    int n = 0;
    for (qint64 start : startsMs)
        result.transcriptSegments.append(
            {QStringLiteral("화자 1"), QStringLiteral("문장 %1").arg(++n), milliseconds(start)});
    result.summaryBlocks.append({QStringLiteral("핵심"), QStringLiteral("요약 본문")});
    return result;
}

qint64 seekTarget(const FakeAudioPlayer::Call &call)
{
    const engine::Value *target = call.arguments.find("positionMs");
    return target && target->asInt() ? *target->asInt() : -1;
}

} // namespace

class TestRecordingDetailPane : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeHost> host;
    std::unique_ptr<FakeAudioPlayer> player;
    std::shared_ptr<FakeBackend> backend;
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<RecordingDetailPaneState> pane;

    CloudRecording meeting = makeRecording("a", "회의.wav", at(2025, 3, 13, 10), 1572864, true);
    CloudRecording lecture = makeRecording("b", "강의.wav", at(2025, 3, 12, 9), 3145728, true);

    // A started pane showing `recording`, its first loads answered.
    void open(std::optional<CloudRecording> recording)
    {
        pane = std::make_unique<RecordingDetailPaneState>(backend, clock);
        pane->setRecording(std::move(recording));
        pane->start();
        deliverQueued();
    }

    void poll()
    {
        clock->advance(RecordingDetailPaneState::pollInterval);
        deliverQueued();
    }

private slots:
    void init()
    {
        host = std::make_unique<FakeHost>();
        player = std::make_unique<FakeAudioPlayer>(*host);
        backend = std::make_shared<FakeBackend>();
        backend->audioUrls = {{"a", "http://cloud/a.wav?token=t1"}, {"b", "http://cloud/b.wav?token=t2"}};
        backend->aiResults = {{"a", transcriptResult({0, 4000, 9000})}, {"b", transcriptResult({5000, 12000})}};
        clock = std::make_shared<FakeClock>(at(2025, 3, 14, 9));
    }

    void cleanup()
    {
        backend->releaseRecordingGates();
        player->answerHeld();
        pane.reset();
        deliverQueued();
        player.reset();
        host.reset();
    }

    void startPausesThenLoadsTheSignedAddressAndTheAiResult()
    {
        open(meeting);
        QCOMPARE(player->methods().mid(0, 2), (QStringList{"pause", "load"}));
        const auto loads = player->callsOf("load");
        QCOMPARE(loads.size(), size_t(1));
        QVERIFY(loads[0].arguments == (engine::Value(engine::ValueMap{{"url", "http://cloud/a.wav?token=t1"}})));
        QCOMPARE(pane->duration(), 125000ms);
        QCOMPARE(pane->durationText(), QStringLiteral("02:05"));
        QVERIFY(!pane->audioLoading());
        QVERIFY(!pane->aiLoading());
        QCOMPARE(pane->aiResult(), backend->aiResults["a"]);
        QCOMPARE(pane->transcriptRows()->rowCount(), 3);
        QCOMPARE(pane->transcriptRows()->value(1, "line").toString(), QStringLiteral("화자 1: 문장 2"));
        QCOMPARE(pane->transcriptRows()->value(1, "startText").toString(), QStringLiteral("00:04"));
        QCOMPARE(pane->activeSegmentIndex(), 0);
        QCOMPARE(clock->running(250ms), 1);
    }

    // The title and the waveform follow the shown recording's name, also when a refresh renames
    // it or the pane is emptied, and stay put when only its AI counts change.
    void titleAndWaveformFollowTheName()
    {
        open(meeting);
        QCOMPARE(pane->title(), QStringLiteral("회의"));
        QCOMPARE(pane->waveformSeed(), WaveformPainter::seedFor(meeting.fileName));

        CloudRecording renamed = meeting;
        renamed.fileName = QStringLiteral("20250313100000.wav");
        QSignalSpy changed(pane.get(), &RecordingDetailPaneState::recordingChanged);
        pane->setRecording(renamed);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(pane->title(), QStringLiteral("2025.03.13 10:00"));
        QCOMPARE(pane->waveformSeed(), WaveformPainter::seedFor(renamed.fileName));

        CloudRecording counted = renamed;
        counted.transcriptCount = 7;
        pane->setRecording(counted);
        QCOMPARE(pane->title(), QStringLiteral("2025.03.13 10:00"));

        CloudRecording unnamed = counted;
        unnamed.fileName = QString();
        pane->setRecording(unnamed);
        QCOMPARE(pane->title(), QStringLiteral("녹음 파일"));

        pane->setRecording(std::nullopt);
        QCOMPARE(pane->title(), QString());
        QCOMPARE(pane->waveformSeed(), WaveformPainter::seedFor(QString()));
        pane->setRecording(unnamed);
        QCOMPARE(pane->title(), QStringLiteral("녹음 파일"));
        deliverQueued();
    }

    void thePollFollowsTheHostAndNeverForgetsAKnownDuration()
    {
        open(meeting);
        QSignalSpy playing(pane.get(), &RecordingDetailPaneState::isPlayingChanged);
        player->isPlaying = true;
        player->positionMs = 9500;
        player->durationMs = 0;
        poll();
        QCOMPARE(pane->position(), 9500ms);
        QCOMPARE(pane->duration(), 125000ms); // 0 from the host does not replace it
        QVERIFY(pane->isPlaying());
        QCOMPARE(playing.count(), 1);
        QCOMPARE(pane->activeSegmentIndex(), 2);
        QCOMPARE(pane->positionText(), QStringLiteral("00:09"));
        QCOMPARE(pane->playbackProgress(), 9500.0 / 125000.0);

        player->durationMs = 130000;
        player->positionMs = 4000;
        poll();
        QCOMPARE(pane->duration(), 130000ms);
        QCOMPARE(pane->activeSegmentIndex(), 1);
    }

    void pollRepliesAreReadLeniently_data()
    {
        QTest::addColumn<engine::Value>("reply");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<bool>("playing");
        QTest::newRow("integers") << engine::Value(engine::ValueMap{{"positionMs", 4200}, {"isPlaying", true}}) << 4200LL << true;
        QTest::newRow("real truncated") << engine::Value(engine::ValueMap{{"positionMs", 4200.9}, {"isPlaying", false}}) << 4200LL << false;
        QTest::newRow("text parsed") << engine::Value(engine::ValueMap{{"positionMs", "4200"}}) << 4200LL << false;
        QTest::newRow("anything else is 0") << engine::Value(engine::ValueMap{{"positionMs", engine::ValueList{}}}) << 0LL << false;
        QTest::newRow("playing only when true") << engine::Value(engine::ValueMap{{"positionMs", 1}, {"isPlaying", "true"}}) << 1LL << false;
    }

    void pollRepliesAreReadLeniently()
    {
        QFETCH(engine::Value, reply);
        QFETCH(qint64, position);
        QFETCH(bool, playing);
        open(meeting);
        player->holdStates = true;
        player->isPlaying = !playing; // what the pane would show if the reply were ignored
        poll();
        QCOMPARE(player->heldStates.size(), size_t(1));
        player->heldStates[0].success(reply);
        deliverQueued();
        QCOMPARE(pane->position(), milliseconds(position));
        QCOMPARE(pane->isPlaying(), playing);
        QCOMPARE(pane->duration(), 125000ms);
    }

    void aNullOrFailedPollChangesNothing()
    {
        open(meeting);
        player->positionMs = 3000;
        poll();
        player->holdStates = true;
        poll();
        player->heldStates[0].success();
        deliverQueued();
        QCOMPARE(pane->position(), 3000ms);

        player->holdStates = false;
        player->failing = true;
        player->positionMs = 8000;
        poll();
        QCOMPARE(pane->position(), 3000ms);
    }

    void pollsOverlapAndEachReplyIsAppliedAsItArrives()
    {
        open(meeting);
        player->holdStates = true;
        poll();
        poll();
        QCOMPARE(player->heldStates.size(), size_t(2)); // the second tick did not wait for the first
        player->positionMs = 2000;
        player->heldStates[1].success(player->stateMap());
        deliverQueued();
        QCOMPARE(pane->position(), 2000ms);
        player->positionMs = 1000;
        player->heldStates[0].success(player->stateMap());
        deliverQueued();
        QCOMPARE(pane->position(), 1000ms);
    }

    void thePollRunsWithoutARecordingAndStopsWithThePane()
    {
        open(std::nullopt);
        QCOMPARE(player->count("load"), 0);
        QCOMPARE(backend->count("aiResult"), 0);
        poll();
        poll();
        QCOMPARE(player->count("state"), 2);

        pane.reset();
        deliverQueued();
        QCOMPARE(player->methods().last(), QStringLiteral("dispose"));
        QCOMPARE(clock->running(250ms), 0);
    }

    void aPollThatChangesNothingAnnouncesNothing()
    {
        open(meeting);
        player->positionMs = 4100;
        player->isPlaying = false;
        poll();
        QSignalSpy any(pane.get(), &RecordingDetailPaneState::progressChanged);
        QSignalSpy text(pane.get(), &RecordingDetailPaneState::positionTextChanged);
        QSignalSpy active(pane.get(), &RecordingDetailPaneState::activeSegmentIndexChanged);
        QSignalSpy position(pane.get(), &RecordingDetailPaneState::positionChanged);
        for (int i = 0; i < 8; ++i)
            poll();
        QCOMPARE(any.count() + text.count() + active.count() + position.count(), 0);

        // Within one second the clock text stays; the progress moves.
        player->positionMs = 4600;
        poll();
        QCOMPARE(text.count(), 0);
        QCOMPARE(any.count(), 1);
    }

    void aLateAudioAddressForThePreviousRecordingChangesNothing()
    {
        backend->audioUrlGates["a"].closed = true;
        open(meeting);
        QVERIFY(pane->audioLoading());
        pane->setRecording(lecture);
        deliverQueued();
        QVERIFY(!pane->audioLoading());
        QCOMPARE(pane->duration(), 125000ms);

        player->loadedDurationMs = 999000;
        backend->audioUrlGates["a"].release();
        deliverQueued();
        const auto loads = player->callsOf("load");
        QCOMPARE(loads.size(), size_t(1)); // the first recording's address was never loaded
        QVERIFY(*loads[0].arguments.find("url") == engine::Value("http://cloud/b.wav?token=t2"));
        QCOMPARE(pane->duration(), 125000ms);
        QVERIFY(!pane->audioLoading());
    }

    void aLateLoadReplyForThePreviousRecordingChangesNothing()
    {
        player->holdLoads = true;
        open(meeting);
        pane->setRecording(lecture);
        deliverQueued();
        QCOMPARE(player->heldLoads.size(), size_t(2));
        player->answerLoad(1, 60000);
        deliverQueued();
        QCOMPARE(pane->duration(), 60000ms);
        QVERIFY(!pane->audioLoading());

        player->answerLoad(0, 125000);
        deliverQueued();
        QCOMPARE(pane->duration(), 60000ms);
        QCOMPARE(pane->title(), QStringLiteral("강의"));
    }

    void aSupersededLoadOfTheSameRecordingDoesNotEndTheNewerLoad()
    {
        // A, B and A again quickly: the host answers the superseded loads with null.
        player->holdLoads = true;
        open(meeting);
        pane->setRecording(lecture);
        deliverQueued();
        pane->setRecording(meeting);
        deliverQueued();
        QCOMPARE(player->heldLoads.size(), size_t(3));
        player->heldLoads[0].success();
        player->heldLoads[1].success();
        deliverQueued();
        QVERIFY(pane->audioLoading());
        QCOMPARE(pane->durationText(), QStringLiteral("--:--"));
        player->answerLoad(2, 125000);
        deliverQueued();
        QVERIFY(!pane->audioLoading());
        QCOMPARE(pane->duration(), 125000ms);
    }

    void aLateAiResultForThePreviousRecordingChangesNothing()
    {
        backend->aiResultGates["a"].closed = true;
        open(meeting);
        QVERIFY(pane->aiLoading());
        pane->setRecording(lecture);
        deliverQueued();
        QCOMPARE(pane->aiResult(), backend->aiResults["b"]);
        backend->aiResultGates["a"].release();
        deliverQueued();
        QCOMPARE(pane->aiResult(), backend->aiResults["b"]);
        QVERIFY(!pane->aiLoading());
    }

    void anotherRecordingStartsAfreshAndPausesTheHostFirst()
    {
        open(meeting);
        pane->selectTab(2);
        player->isPlaying = true;
        player->positionMs = 9000;
        poll();
        QVERIFY(pane->isPlaying());
        player->calls.clear();

        backend->audioUrlGates["b"].closed = true;
        pane->setRecording(lecture);
        // At once, before anything answers:
        QCOMPARE(pane->selectedTab(), 0);
        QCOMPARE(pane->aiResult(), std::nullopt);
        QCOMPARE(pane->activeSegmentIndex(), -1);
        QCOMPARE(pane->position(), 0ms);
        QCOMPARE(pane->duration(), 0ms);
        QCOMPARE(pane->durationText(), QStringLiteral("--:--"));
        QVERIFY(pane->isPlaying()); // until the next poll
        deliverQueued();
        QCOMPARE(player->methods().first(), QStringLiteral("pause"));
        QVERIFY(!player->isPlaying);
        poll();
        QVERIFY(!pane->isPlaying());
    }

    void newAiCountsReloadTheResultOnlyAndKeepTheTab()
    {
        open(meeting);
        pane->selectTab(1);
        const int loadsBefore = player->count("load");
        CloudRecording updated = meeting;
        updated.transcriptCount = 7;
        backend->aiResults["a"] = transcriptResult({0, 1000});
        pane->setRecording(updated);
        deliverQueued();
        QCOMPARE(pane->aiResult(), backend->aiResults["a"]);
        QCOMPARE(pane->selectedTab(), 1);
        QCOMPARE(player->count("load"), loadsBefore);

        // The same record again changes nothing.
        const int fetchesBefore = backend->count("aiResult");
        pane->setRecording(updated);
        deliverQueued();
        QCOMPARE(backend->count("aiResult"), fetchesBefore);
    }

    void withoutAnAiResultNothingIsFetchedAndTheOldResultGoes()
    {
        open(meeting);
        CloudRecording noResult = makeRecording("c", "상담.wav", at(2025, 3, 11, 9), 1024, false, "processing");
        pane->setRecording(noResult);
        deliverQueued();
        QCOMPARE(backend->count("aiResult"), 1);
        QCOMPARE(pane->aiResult(), std::nullopt);
        QVERIFY(!pane->aiLoading());
        QCOMPARE(pane->statusLabel(), QStringLiteral("processing"));
        QCOMPARE(pane->activeSegmentIndex(), -1);
    }

    void failuresEndTheLoadingStatesQuietly()
    {
        backend->fail = {QStringLiteral("aiResult"), QStringLiteral("audioUrl")};
        open(meeting);
        QVERIFY(!pane->audioLoading());
        QVERIFY(!pane->aiLoading());
        QCOMPARE(pane->aiResult(), std::nullopt);
        QCOMPARE(player->count("load"), 0);

        // The host refusing "pause" or "load" ends the loading state too.
        backend->fail.clear();
        player->failing = true;
        pane->setRecording(lecture);
        deliverQueued();
        QVERIFY(!pane->audioLoading());
    }

    void noAudioAddressSendsNoLoad()
    {
        backend->audioUrls.erase("a");
        open(meeting);
        QCOMPARE(player->count("load"), 0);
        QVERIFY(!pane->audioLoading());
        QCOMPARE(pane->durationText(), QStringLiteral("--:--"));
    }

    void seekToFractionSeeksWithoutPlaying_data()
    {
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<qint64>("target"); // -1: nothing sent
        QTest::newRow("beyond the end") << 60000LL << 1.7 << 60000LL;
        QTest::newRow("half") << 60000LL << 0.5 << 30000LL;
        QTest::newRow("before the start") << 60000LL << -0.3 << 0LL;
        QTest::newRow("half a millisecond rounds away from zero") << 3LL << 0.5 << 2LL;
        QTest::newRow("just below half rounds down") << 1000LL << 0.0004 << 0LL;
        QTest::newRow("unknown duration") << 0LL << 0.5 << -1LL;
    }

    void seekToFractionSeeksWithoutPlaying()
    {
        QFETCH(qint64, duration);
        QFETCH(double, fraction);
        QFETCH(qint64, target);
        player->loadedDurationMs = duration;
        open(meeting);
        player->calls.clear();
        pane->seekToFraction(fraction);
        deliverQueued();
        if (target < 0) {
            QVERIFY(player->calls.empty());
            return;
        }
        QCOMPARE(player->methods(), QStringList{"seek"});
        QCOMPARE(seekTarget(player->calls[0]), target);
    }

    void aTranscriptTapSeeksAndPlaysWhenPaused()
    {
        open(meeting);
        player->calls.clear();
        pane->seekToMs(4000);
        deliverQueued();
        QCOMPARE(player->methods(), (QStringList{"seek", "play"}));
        QCOMPARE(seekTarget(player->calls[0]), 4000);

        poll();
        QVERIFY(pane->isPlaying());
        player->calls.clear();
        pane->seekToMs(9000);
        deliverQueued();
        QCOMPARE(player->methods(), QStringList{"seek"});

        // Clamped to the loaded duration either way.
        player->calls.clear();
        pane->seekToMs(-50);
        pane->seekToMs(400000);
        deliverQueued();
        QCOMPARE(seekTarget(player->callsOf("seek").at(0)), 0);
        QCOMPARE(seekTarget(player->callsOf("seek").at(1)), 125000);
    }

    void togglePlaybackFollowsThePolledFlag()
    {
        open(meeting);
        player->calls.clear();
        pane->togglePlayback();
        deliverQueued();
        QCOMPARE(player->methods(), QStringList{"play"});
        QVERIFY(!pane->isPlaying()); // until the poll says so
        poll();
        player->calls.clear();
        pane->togglePlayback();
        deliverQueued();
        QCOMPARE(player->methods(), QStringList{"pause"});
    }

    void repliesAfterThePaneIsGoneAreDropped()
    {
        player->holdLoads = true;
        player->holdStates = true;
        backend->aiResultGates["a"].closed = true;
        open(meeting);
        poll();
        pane.reset();
        deliverQueued();
        player->answerLoad(0, 125000);
        player->heldStates[0].success(player->stateMap());
        backend->aiResultGates["a"].release();
        deliverQueued();
        QCOMPARE(player->methods().last(), QStringLiteral("dispose"));
    }
};

QTEST_GUILESS_MAIN(TestRecordingDetailPane)
#include "test_recording_detail_pane.moc"
