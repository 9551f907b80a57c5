// The recordings list against a local cloud seeded with more rows than the list reads: only
// the 100 newest active audio objects are listed, and only the first 200 AI result rows are
// matched.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app_cloud.h"
#include "cloud/backend_service.h"
#include "cloud/cloud_repository.h"
#include "fake_host.h"
#include "local_cloud_process.h"
#include "repository_test_support.h"

using supabase::Json;

namespace {

constexpr int kRecordings = 205;

QString recordingId(int daysAgo)
{
    return QStringLiteral("rec-%1").arg(daysAgo, 3, 10, QLatin1Char('0'));
}

Json recording(const QString &id, int daysAgo, const char *status, const char *objectType, bool withAiResult)
{
    Json row = {{"id", id.toStdString()},
                {"fileName", (id + ".wav").toStdString()},
                {"status", status},
                {"objectType", objectType},
                {"recordedDaysAgo", daysAgo},
                {"recordedTime", "10:00"},
                {"uploadDelayMinutes", 1},
                {"audioPath", "audio/tiny.wav"},
                {"audioContentType", "audio/wav"},
                {"durationMs", 1000},
                {"aiResult", nullptr}};
    if (withAiResult)
        row["aiResult"] = {{"status", "active"},          {"transcriptCount", 2},       {"summaryCount", 1},
                           {"hasMindmap", false},         {"transcriptSegments", Json::array()},
                           {"summaryBlocks", Json::array()}};
    return row;
}

// A demo folder whose recordings are seeded oldest first, so that the AI result rows of the
// five newest recordings are the last five of 205 rows.
bool writeSeed(const QString &folder)
{
    Json recordings = Json::array();
    // Newer than everything listed, but filtered out by status and by object type.
    recordings.push_back(recording(QStringLiteral("gone"), 1, "deleted", "audio", false));
    recordings.push_back(recording(QStringLiteral("picture"), 1, "active", "image", false));
    for (int daysAgo = kRecordings + 1; daysAgo >= 2; --daysAgo)
        recordings.push_back(recording(recordingId(daysAgo - 2), daysAgo, "active", "audio", true));
    const Json demo = {{"format", 1}, {"recordings", recordings}, {"aiNotes", Json::array()}, {"shareLinks", Json::array()}};

    QDir().mkpath(folder + "/audio");
    QFile audio(folder + "/audio/tiny.wav");
    QFile file(folder + "/demo.json");
    return audio.open(QIODevice::WriteOnly) && audio.write("RIFF0000WAVE") == 12 && file.open(QIODevice::WriteOnly)
        && file.write(QByteArray::fromStdString(demo.dump())) > 0;
}

} // namespace

class RepositoryLimitsTest : public QObject {
    Q_OBJECT

    QTemporaryDir seed;
    QTemporaryDir scratch;
    std::unique_ptr<LocalCloudProcess> cloud;
    std::unique_ptr<FakeHost> host;

private slots:
    void initTestCase()
    {
        QVERIFY(writeSeed(seed.path()));
        cloud = std::make_unique<LocalCloudProcess>(QStringList{QStringLiteral("--seed-demo"), seed.path()});
        QVERIFY2(startAppCloud(*cloud), qPrintable(cloud->errorString()));
        host = std::make_unique<FakeHost>();
        host->supportFolder = scratch.path();
        const auto response = await(BackendService::supabaseClient().auth().signInWithPassword(
            QStringLiteral("demo@corvanta.test"), QStringLiteral("corvanta-demo")));
        QVERIFY(response.session);
    }

    void cleanupTestCase()
    {
        await(BackendService::supabaseClient().auth().signOut());
        host.reset();
        cloud.reset();
    }

    void onlyTheNewestHundredAreListed()
    {
        const QList<CloudRecording> list = await(CloudRepository::listRecordings());
        QCOMPARE(list.size(), qsizetype(100));
        // One recording a day, so the list order is simply newest first.
        for (int i = 0; i < 100; ++i)
            QCOMPARE(list[i].id, recordingId(i));
    }

    void aiResultRowsBeyondTwoHundredAreNotMatched()
    {
        // The local cloud answers an unordered read in the order the rows were stored.
        const QList<CloudRecording> list = await(CloudRepository::listRecordings());
        QCOMPARE(list.size(), qsizetype(100));
        for (int i = 0; i < 100; ++i) {
            QCOMPARE(list[i].hasAiResult, i >= kRecordings - 200);
            QCOMPARE(list[i].transcriptCount, qint64(list[i].hasAiResult ? 2 : 0));
        }
    }
};

QTEST_MAIN(RepositoryLimitsTest)
#include "test_repository_limits.moc"
