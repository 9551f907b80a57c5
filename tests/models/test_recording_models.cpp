#include <QtTest>

#include <algorithm>

#include "cloud/models/ai_result.h"
#include "cloud/models/cloud_recording.h"
#include "json_literal.h"
#include "scoped_time_zone.h"

using namespace std::chrono_literals;

namespace {

// A recording at a local clock time, as the list shows it.
CloudRecording recordedAtLocal(const QString &id, const QString &localTime)
{
    CloudRecording recording;
    recording.id = id;
    recording.recordedAt = QDateTime::fromString(localTime, Qt::ISODate);
    return recording;
}

QStringList idsOf(const QList<CloudRecording> &recordings)
{
    QStringList ids;
    for (const auto &recording : recordings)
        ids << recording.id;
    return ids;
}

} // namespace

class TestRecordingModels : public QObject {
    Q_OBJECT

private slots:
    void recordingFromFullRow()
    {
        ScopedTimeZone zone("KST-9");
        const auto recording = CloudRecording::fromJson(jsonLiteral(
            "{'id': 'r1', 'file_name': '회의.m4a', 'size_bytes': '5368709120', 'status': 'archived',"
            " 'recorded_at': '2025-03-01T00:00:00Z', 'created_at': '2025-03-02T00:00:00Z',"
            " 'uploaded_at': '2025-03-03T00:00:00Z'}"));
        QCOMPARE(recording.id, "r1");
        QCOMPARE(recording.fileName, "회의.m4a");
        QCOMPARE(recording.sizeBytes, qint64(5368709120));
        QCOMPARE(recording.status, "archived");
        QCOMPARE(recording.recordedAt.timeSpec(), Qt::LocalTime);
        QCOMPARE(recording.recordedAt.toString(Qt::ISODate), "2025-03-01T09:00:00");
        QCOMPARE(recording.uploadedAt.toString(Qt::ISODate), "2025-03-03T09:00:00");
        QVERIFY(!recording.hasAiResult);
        QCOMPARE(recording.transcriptCount, 0);
        QCOMPARE(recording.summaryCount, 0);
        QVERIFY(!recording.hasMindmap);
    }

    void recordingDefaults_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("empty row") << "{}";
        QTest::newRow("nulls") << "{'id': null, 'file_name': null, 'size_bytes': null, 'status': null}";
        QTest::newRow("ill-typed") << "{'id': null, 'size_bytes': 'big', 'recorded_at': 5, 'uploaded_at': [1]}";
    }
    void recordingDefaults()
    {
        QFETCH(QString, row);
        const QDateTime before = QDateTime::currentDateTime();
        const auto recording = CloudRecording::fromJson(jsonLiteral(row));
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(recording.id, "");
        QCOMPARE(recording.fileName, "녹음 파일");
        QCOMPARE(recording.sizeBytes, 0);
        QCOMPARE(recording.status, "active");
        // No date at all: both are the time of reading, and the same time.
        QVERIFY(recording.recordedAt >= before && recording.recordedAt <= after);
        QCOMPARE(recording.uploadedAt, recording.recordedAt);
    }

    void recordingTextsAreKeptAsGiven()
    {
        const auto recording = CloudRecording::fromJson(jsonLiteral("{'id': 42, 'file_name': '', 'status': ''}"));
        QCOMPARE(recording.id, "42");
        QCOMPARE(recording.fileName, "");
        QCOMPARE(recording.status, "");
    }

    void recordingDateFallbacks_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("recordedUtc");
        QTest::addColumn<QString>("uploadedUtc");
        QTest::newRow("all three") << "{'recorded_at': '2025-03-01T01:00:00Z', 'created_at': '2025-03-01T02:00:00Z',"
                                      " 'uploaded_at': '2025-03-01T03:00:00Z'}"
                                   << "2025-03-01T01:00:00Z" << "2025-03-01T03:00:00Z";
        QTest::newRow("creation time for both") << "{'created_at': '2025-03-01T02:00:00Z'}"
                                                << "2025-03-01T02:00:00Z" << "2025-03-01T02:00:00Z";
        QTest::newRow("upload falls back to creation, not recording")
            << "{'recorded_at': '2025-03-01T01:00:00Z', 'created_at': '2025-03-01T02:00:00Z'}"
            << "2025-03-01T01:00:00Z" << "2025-03-01T02:00:00Z";
        QTest::newRow("upload falls back to recording")
            << "{'recorded_at': '2025-03-01T01:00:00Z'}" << "2025-03-01T01:00:00Z" << "2025-03-01T01:00:00Z";
        QTest::newRow("unparseable recording time")
            << "{'recorded_at': 'soon', 'created_at': '2025-03-01T02:00:00Z', 'uploaded_at': null}"
            << "2025-03-01T02:00:00Z" << "2025-03-01T02:00:00Z";
        QTest::newRow("offset times") << "{'recorded_at': '2025-03-01T10:00:00+09:00',"
                                         " 'uploaded_at': '2025-03-01T05:00:00-05:00'}"
                                      << "2025-03-01T01:00:00Z" << "2025-03-01T10:00:00Z";
    }
    void recordingDateFallbacks()
    {
        QFETCH(QString, row);
        QFETCH(QString, recordedUtc);
        QFETCH(QString, uploadedUtc);
        const auto recording = CloudRecording::fromJson(jsonLiteral(row));
        QCOMPARE(recording.recordedAt.timeSpec(), Qt::LocalTime);
        QCOMPARE(recording.uploadedAt.timeSpec(), Qt::LocalTime);
        QCOMPARE(recording.recordedAt.toUTC().toString(Qt::ISODate), recordedUtc);
        QCOMPARE(recording.uploadedAt.toUTC().toString(Qt::ISODate), uploadedUtc);
    }

    void recordingDayFollowsLocalZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::newRow("nine hours ahead") << QByteArray("KST-9") << QDate(2025, 3, 2);
        QTest::newRow("UTC") << QByteArray("UTC0") << QDate(2025, 3, 1);
        QTest::newRow("five hours behind") << QByteArray("EST5") << QDate(2025, 3, 1);
    }
    void recordingDayFollowsLocalZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        ScopedTimeZone scoped(zone);
        const auto late = CloudRecording::fromJson(jsonLiteral("{'id': 'late', 'recorded_at': '2025-03-01T23:30:00Z'}"));
        QCOMPARE(late.recordedAt.date(), day);

        // Grouped with the other recordings of its local day: after a recording of the
        // following day, before later ones of its own day.
        ScopedTimeZone kst("KST-9");
        const auto morning = CloudRecording::fromJson(jsonLiteral("{'id': 'm', 'recorded_at': '2025-03-02T10:00:00+09:00'}"));
        const auto lateInKst = CloudRecording::fromJson(jsonLiteral("{'id': 'late', 'recorded_at': '2025-03-01T23:30:00Z'}"));
        QVERIFY(::compareByRecordedDay(lateInKst, morning) < 0);
    }

    void compareByRecordedDay_data()
    {
        QTest::addColumn<QStringList>("localTimes");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("later day first, earlier time first within a day")
            << QStringList{"2025-03-01T09:00:00", "2025-03-01T18:00:00", "2025-03-02T08:00:00"}
            << QStringList{"2025-03-02T08:00:00", "2025-03-01T09:00:00", "2025-03-01T18:00:00"};
        QTest::newRow("midnight edges")
            << QStringList{"2025-03-01T23:59:59", "2025-03-02T00:00:00", "2025-03-01T00:00:00"}
            << QStringList{"2025-03-02T00:00:00", "2025-03-01T00:00:00", "2025-03-01T23:59:59"};
        QTest::newRow("across months and years")
            << QStringList{"2024-12-31T12:00:00", "2025-01-01T12:00:00", "2025-02-01T07:00:00",
                           "2025-02-01T06:00:00"}
            << QStringList{"2025-02-01T06:00:00", "2025-02-01T07:00:00", "2025-01-01T12:00:00",
                           "2024-12-31T12:00:00"};
    }
    void compareByRecordedDay()
    {
        QFETCH(QStringList, localTimes);
        QFETCH(QStringList, order);
        ScopedTimeZone zone("KST-9");
        QList<CloudRecording> recordings;
        for (const auto &time : localTimes)
            recordings << recordedAtLocal(time, time);
        std::sort(recordings.begin(), recordings.end(),
                  [](const auto &a, const auto &b) { return ::compareByRecordedDay(a, b) < 0; });
        QCOMPARE(idsOf(recordings), order);
    }

    void compareIsAntisymmetricAndZeroOnTies()
    {
        ScopedTimeZone zone("KST-9");
        const auto a = recordedAtLocal("a", "2025-03-01T09:00:00");
        const auto b = recordedAtLocal("b", "2025-03-01T18:00:00");
        const auto sameAsA = recordedAtLocal("c", "2025-03-01T09:00:00");
        QVERIFY(::compareByRecordedDay(a, b) < 0);
        QVERIFY(::compareByRecordedDay(b, a) > 0);
        QCOMPARE(::compareByRecordedDay(a, sameAsA), 0);
        // A time held in UTC is grouped by its local day too.
        CloudRecording utc = a;
        utc.recordedAt = QDateTime(QDate(2025, 3, 1), QTime(23, 30), Qt::UTC); // 2 March 08:30 local
        QVERIFY(::compareByRecordedDay(utc, b) < 0);
    }

    void withStats_data()
    {
        QTest::addColumn<QString>("stats");
        QTest::addColumn<qint64>("transcripts");
        QTest::addColumn<qint64>("summaries");
        QTest::addColumn<bool>("mindmap");
        QTest::newRow("counts and mind map")
            << "{'recording_id': 'r1', 'transcript_count': 12, 'summary_count': 3, 'has_mindmap': true}"
            << qint64(12) << qint64(3) << true;
        QTest::newRow("text flag is false, text counts read")
            << "{'transcript_count': '7', 'summary_count': 2.9, 'has_mindmap': 'true'}" << qint64(7) << qint64(2)
            << false;
        QTest::newRow("a row of zeros still is a result")
            << "{'transcript_count': 0, 'summary_count': 0, 'has_mindmap': false}" << qint64(0) << qint64(0) << false;
        QTest::newRow("empty row") << "{}" << qint64(0) << qint64(0) << false;
    }
    void withStats()
    {
        QFETCH(QString, stats);
        QFETCH(qint64, transcripts);
        QFETCH(qint64, summaries);
        QFETCH(bool, mindmap);
        const auto recording = CloudRecording::fromJson(jsonLiteral(
            "{'id': 'r1', 'file_name': 'a.mp3', 'size_bytes': 10, 'recorded_at': '2025-03-01T00:00:00Z'}"));
        const auto withStats = recording.withStats(jsonLiteral(stats));
        QVERIFY(withStats.hasAiResult);
        QCOMPARE(withStats.transcriptCount, transcripts);
        QCOMPARE(withStats.summaryCount, summaries);
        QCOMPARE(withStats.hasMindmap, mindmap);
        CloudRecording sameFirstSix = withStats;
        sameFirstSix.hasAiResult = false;
        sameFirstSix.transcriptCount = sameFirstSix.summaryCount = 0;
        sameFirstSix.hasMindmap = false;
        QCOMPARE(sameFirstSix, recording);
    }

    void withoutStatsIsUnchanged()
    {
        auto recording = CloudRecording::fromJson(jsonLiteral("{'id': 'r1'}"))
                             .withStats(jsonLiteral("{'transcript_count': 4, 'has_mindmap': true}"));
        QCOMPARE(recording.withStats(supabase::Json()), recording);
        QCOMPARE(recording.withStats(jsonLiteral("'not a row'")), recording);
    }

    void aiResult()
    {
        const auto result = AiResult::fromJson(jsonLiteral(
            "{'transcriptSegments': ["
            "  {'speaker': '화자 1', 'text': '안녕하세요', 'startMs': 1500, 'endMs': 3000},"
            "  {'speaker': '화자 2', 'startMs': 4000},"
            "  7,"
            "  {'text': '   '},"
            "  {'text': ' 네 ', 'startMs': '9000'},"
            "  {'text': 12, 'speaker': null, 'startMs': 'x'}],"
            " 'summaryBlocks': [{'text': '핵심 내용'}, {'title': '결정', 'text': ''}, 'x',"
            "  {'title': '할 일', 'text': '보고서'}],"
            " 'mindmapImageBase64': 'data:image/png;base64,iVBOR'}"));
        QCOMPARE(result.transcriptSegments.size(), 3);
        QCOMPARE(result.transcriptSegments[0], (TranscriptSegment{"화자 1", "안녕하세요", 1500ms}));
        QCOMPARE(result.transcriptSegments[1], (TranscriptSegment{"화자", " 네 ", 9000ms}));
        QCOMPARE(result.transcriptSegments[2], (TranscriptSegment{"화자", "12", 0ms}));
        QCOMPARE(result.summaryBlocks.size(), 2);
        QCOMPARE(result.summaryBlocks[0], (SummaryBlock{"요약", "핵심 내용"}));
        QCOMPARE(result.summaryBlocks[1], (SummaryBlock{"할 일", "보고서"}));
        QCOMPARE(result.mindmapImageBase64, std::optional<QString>("data:image/png;base64,iVBOR"));
    }

    void aiResultIllTyped_data()
    {
        QTest::addColumn<QString>("result");
        QTest::newRow("empty") << "{}";
        QTest::newRow("objects instead of lists")
            << "{'transcriptSegments': {'text': 'a'}, 'summaryBlocks': 'a', 'mindmapImageBase64': null}";
        QTest::newRow("not an object") << "[1, 2]";
    }
    void aiResultIllTyped()
    {
        QFETCH(QString, result);
        const auto read = AiResult::fromJson(jsonLiteral(result));
        QVERIFY(read.transcriptSegments.isEmpty());
        QVERIFY(read.summaryBlocks.isEmpty());
        QVERIFY(!read.mindmapImageBase64.has_value());
    }
};

QTEST_GUILESS_MAIN(TestRecordingModels)
#include "test_recording_models.moc"
