// The control calls that change data behind the app's back: one added recording, bulk
// recordings sharing one audio file, and a scheduled account deletion.

#include "cloud_test_util.h"

namespace {

const QString kListQuery = "/rest/v1/cloud_recording_objects?select=id,file_name,size_bytes,recorded_at"
                           "&status=eq.active&order=recorded_at.desc.nullslast&limit=1000";

} // namespace

class TestLocalCloudControls : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalCloudProcess> cloud;
    QByteArray token;

    Json recordings() const { return bodyJson(cloud->request("GET", kListQuery, {}, clientHeaders(*cloud, token))); }

    Json upload(const Json &body) const { return bodyJson(function(*cloud, "cloud-recording-upload", body, token)); }

    // The recording's audio as its signed address serves it; empty when refused.
    QByteArray audioOf(const std::string &id) const
    {
        const Json answer = upload({{"action", "get_audio_url"}, {"recordingId", id}});
        if (!answer.value("success", false))
            return {};
        const QString url = QString::fromStdString(answer["data"]["audioUrl"]);
        const auto reply = cloud->request("GET", url.mid(cloud->baseUrl().size()));
        return reply.status == 200 ? reply.body : QByteArray();
    }

    int control(const char *name, const Json &body) const { return cloud->control(name, dump(body)).status; }

private slots:
    void initTestCase()
    {
        cloud = std::make_unique<LocalCloudProcess>(QStringList{"--seed-demo", "none"});
        QVERIFY2(cloud->start(), qPrintable(cloud->errorString()));
        token = tokenOf(demoSession(*cloud));
    }

    void anAddedRecordingIsListedAndPlays()
    {
        QCOMPARE(control("recording", {{"email", "demo@corvanta.test"}, {"fileName", "외부 추가 녹음.wav"},
                                       {"recordedAt", "2030-01-02T03:04:05Z"}}),
                 200);
        const Json rows = recordings();
        QCOMPARE(rows.size(), 1u);
        JCOMPARE(rows[0]["file_name"], "외부 추가 녹음.wav");
        JCOMPARE(rows[0]["recorded_at"], "2030-01-02T03:04:05.000Z");
        const QByteArray audio = audioOf(rows[0]["id"]);
        QCOMPARE(audio.size(), rows[0]["size_bytes"].get<int>());
        QVERIFY(audio.startsWith("RIFF") && audio.mid(8, 4) == "WAVE");
    }

    void badRecordingRequestsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("no file name") << QByteArray(R"({"email":"demo@corvanta.test"})") << 400;
        QTest::newRow("empty file name") << QByteArray(R"({"email":"demo@corvanta.test","fileName":""})") << 400;
        QTest::newRow("time as a number") << QByteArray(R"({"email":"demo@corvanta.test","fileName":"a.wav","recordedAt":5})")
                                          << 400;
        QTest::newRow("unreadable time")
            << QByteArray(R"({"email":"demo@corvanta.test","fileName":"a.wav","recordedAt":"yesterday"})") << 400;
        QTest::newRow("unknown user") << QByteArray(R"({"email":"nobody@corvanta.test","fileName":"a.wav"})") << 404;
        QTest::newRow("not an object") << QByteArray(R"(["a.wav"])") << 400;
    }

    void badRecordingRequestsAreRefused()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const size_t before = recordings().size();
        QCOMPARE(cloud->control("recording", body).status, status);
        QCOMPARE(recordings().size(), before);
    }

    void seedingReplacesTheRecordingsWithRecorderNamedOnes()
    {
        QCOMPARE(control("seed-recordings", {{"email", "demo@corvanta.test"}, {"count", 100}, {"replace", true}}), 200);
        const Json rows = recordings();
        QCOMPARE(rows.size(), 100u);
        const QRegularExpression recorderName("^\\d{14}\\.wav$");
        for (const Json &row : rows)
            QVERIFY2(recorderName.match(QString::fromStdString(row["file_name"])).hasMatch(), row.dump().c_str());
        // Seven hours apart, newest first.
        const auto first = QDateTime::fromString(QString::fromStdString(rows[0]["recorded_at"]), Qt::ISODateWithMs);
        const auto second = QDateTime::fromString(QString::fromStdString(rows[1]["recorded_at"]), Qt::ISODateWithMs);
        QCOMPARE(second.secsTo(first), 7 * 3600);

        QCOMPARE(control("seed-recordings", {{"email", "demo@corvanta.test"}, {"count", 2}}), 200);
        QCOMPARE(recordings().size(), 102u);
    }

    void badSeedRequestsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("none") << QByteArray(R"({"email":"demo@corvanta.test","count":0})");
        QTest::newRow("too many") << QByteArray(R"({"email":"demo@corvanta.test","count":1001})");
        QTest::newRow("text count") << QByteArray(R"({"email":"demo@corvanta.test","count":"10"})");
        QTest::newRow("replace not a flag") << QByteArray(R"({"email":"demo@corvanta.test","count":1,"replace":1})");
    }

    void badSeedRequestsAreRefused()
    {
        QFETCH(QByteArray, body);
        QCOMPARE(cloud->control("seed-recordings", body).status, 400);
    }

    void theSharedAudioStaysUntilItsLastRecordingGoes()
    {
        QCOMPARE(control("seed-recordings", {{"email", "demo@corvanta.test"}, {"count", 2}, {"replace", true}}), 200);
        const Json rows = recordings();
        QCOMPARE(rows.size(), 2u);
        const QByteArray audio = audioOf(rows[1]["id"]);
        QVERIFY(!audio.isEmpty());
        QCOMPARE(upload({{"action", "delete_recording"}, {"recordingId", rows[0]["id"]}})["success"].get<bool>(), true);
        QCOMPARE(audioOf(rows[1]["id"]), audio);
    }

    void aScheduledDeletionShowsInTheBillingStatus()
    {
        QCOMPARE(control("account-deletion", {{"email", "demo@corvanta.test"}, {"dataDeletionAt", "2031-05-06T07:08:09Z"}}),
                 200);
        Json billing = bodyJson(rpc(*cloud, "get_my_membership_billing_status", Json::object(), token));
        JCOMPARE(billing["data"]["dataDeletionAt"], "2031-05-06T07:08:09.000Z");

        QCOMPARE(control("account-deletion", {{"email", "demo@corvanta.test"}, {"dataDeletionAt", nullptr}}), 200);
        billing = bodyJson(rpc(*cloud, "get_my_membership_billing_status", Json::object(), token));
        QVERIFY(billing["data"]["dataDeletionAt"].is_null());

        QCOMPARE(control("account-deletion", {{"email", "demo@corvanta.test"}, {"dataDeletionAt", "soon"}}), 400);
        QCOMPARE(control("account-deletion", {{"email", "demo@corvanta.test"}}), 400);
    }
};

QTEST_GUILESS_MAIN(TestLocalCloudControls)
#include "test_localcloud_controls.moc"
