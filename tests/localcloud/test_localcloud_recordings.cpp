// Recordings, AI results, AI notes, share links and their public pages, seeded from a small
// demo folder made here.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "demo_fixture.h"

namespace {

const char *kWithResult = "11111111-1111-4111-8111-111111111111";
const char *kProcessing = "22222222-2222-4222-8222-222222222222";
const char *kNote = "33333333-3333-4333-8333-333333333333";

Json demoFolder()
{
    const Json segments = Json::array({
        {{"speaker", "화자 1"}, {"text", "출시 일정은 다음 주 금요일로 결정했습니다."}, {"startMs", 0}, {"endMs", 900}},
        {{"speaker", "화자 2"}, {"text", "테스트 보고서는 수요일까지 보내야 합니다."}, {"startMs", 1000}, {"endMs", 1900}},
    });
    const Json blocks = Json::array({{{"title", "핵심 요약"}, {"text", "출시 일정을 정했습니다. 보고서를 준비합니다."}}});
    return {
        {"format", 1},
        {"recordings",
         Json::array({
             {{"id", kWithResult}, {"fileName", "주간 회의.wav"}, {"status", "active"}, {"objectType", "audio"},
              {"recordedDaysAgo", 1}, {"recordedTime", "10:00"}, {"uploadDelayMinutes", 2}, {"audioPath", "audio/a.wav"},
              {"audioContentType", "audio/wav"}, {"sizeBytes", 32044}, {"durationMs", 1000},
              {"aiResult",
               {{"status", "active"}, {"transcriptCount", 2}, {"summaryCount", 1}, {"hasMindmap", true},
                {"transcriptSegments", segments}, {"summaryBlocks", blocks}, {"mindmapImagePath", "mindmaps/a.png"}}}},
             {{"id", kProcessing}, {"fileName", "면담.wav"}, {"status", "active"}, {"objectType", "audio"},
              {"recordedDaysAgo", 2}, {"recordedTime", "09:30"}, {"uploadDelayMinutes", 1}, {"audioPath", "audio/b.wav"},
              {"audioContentType", "audio/wav"}, {"sizeBytes", 32044}, {"durationMs", 1000},
              {"aiResult",
               {{"status", "processing"}, {"transcriptCount", 0}, {"summaryCount", 0}, {"hasMindmap", false},
                {"transcriptSegments", Json::array()}, {"summaryBlocks", Json::array()}}}},
             {{"id", "escape"}, {"fileName", "x.wav"}, {"recordedDaysAgo", 1}, {"recordedTime", "08:00"},
              {"uploadDelayMinutes", 1}, {"audioPath", "../outside.wav"}, {"durationMs", 10}},
         })},
        {"aiNotes",
         Json::array({{{"id", kNote}, {"mode", "meeting"}, {"period", "week"}, {"sourceRecordingIds", Json::array({kWithResult})},
                       {"sourceCount", 1}, {"createdDaysAgo", 1}, {"createdTime", "12:00"},
                       {"note", {{"title", "주간 노트"}, {"summary", "노트 요약입니다."}, {"themes", Json::array({"일정"})},
                                 {"decisions", "- 금요일 출시"}}}}})},
        {"shareLinks",
         Json::array({
             {{"id", "44444444-4444-4444-8444-444444444444"}, {"sourceType", "recording"}, {"sourceId", kWithResult},
              {"title", "주간 회의.wav"}, {"shareScope", "summary"}, {"slug", "seeded-summary"}, {"status", "active"},
              {"createdDaysAgo", 1}, {"createdTime", "11:00"}, {"expiresAfterHours", nullptr}},
             {{"id", "55555555-5555-4555-8555-555555555555"}, {"sourceType", "recording"}, {"sourceId", kWithResult},
              {"title", "주간 회의.wav"}, {"shareScope", "full"}, {"slug", "seeded-expired"}, {"status", "active"},
              {"createdDaysAgo", 3}, {"createdTime", "11:00"}, {"expiresAfterHours", 24}},
         })},
    };
}

} // namespace

class TestLocalCloudRecordings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(demoDir.isValid());
        QDir(demoDir.path()).mkpath("demo/audio");
        QDir(demoDir.path()).mkpath("demo/mindmaps");
        writeFile("audio/a.wav", wavBytes(16000));
        writeFile("audio/b.wav", wavBytes(16000));
        writeFile("mindmaps/a.png", QByteArray("\x89PNG\r\n\x1a\nmindmap", 15));
        writeFile("demo.json", dump(demoFolder()));
        writeFile("../outside.wav", wavBytes(100));   // exists, but outside the folder
        cloud = std::make_unique<LocalCloudProcess>(QStringList{"--seed-demo", demoDir.path() + "/demo"});
        QVERIFY2(cloud->start(), qPrintable(cloud->errorString()));
        const Json session = demoSession(*cloud);
        demoToken = tokenOf(session);
        strangerToken = confirmedUserToken(*cloud, "stranger@corvanta.test", "stranger-pass1!");
    }

    void init()
    {
        cloud->control("reset", "{}");
    }

    void recordingsListAsTheApplicationAsks()
    {
        const QString query = "/rest/v1/cloud_recording_objects?select=id,file_name,size_bytes,status,recorded_at,"
                              "created_at,uploaded_at&status=eq.active&object_type=eq.audio"
                              "&order=recorded_at.desc.nullslast,created_at.desc.nullslast&limit=100";
        const Json rows = bodyJson(cloud->request("GET", query, {}, clientHeaders(*cloud, demoToken)));
        QCOMPARE(rows.size(), 2u);   // the entry pointing outside the folder was skipped
        JCOMPARE(rows[0]["id"], kWithResult);
        QCOMPARE(keysOf(rows[0]), (std::vector<std::string>{"id", "file_name", "size_bytes", "status", "recorded_at",
                                                            "created_at", "uploaded_at"}));
        QCOMPARE(rows[0]["size_bytes"].get<int>(), wavBytes(16000).size());
        QVERIFY(rows[0]["recorded_at"].get<std::string>() > rows[1]["recorded_at"].get<std::string>());
        QVERIFY(rows[0]["uploaded_at"].get<std::string>() > rows[0]["recorded_at"].get<std::string>());

        const Json stats = bodyJson(cloud->request(
            "GET", "/rest/v1/cloud_recording_ai_results?select=recording_id,transcript_count,summary_count,has_mindmap"
                   "&status=eq.active&limit=200",
            {}, clientHeaders(*cloud, demoToken)));
        JCOMPARE(stats, Json::array({{{"recording_id", kWithResult}, {"transcript_count", 2}, {"summary_count", 1},
                                      {"has_mindmap", true}}}));

        QCOMPARE(bodyJson(cloud->request("GET", query, {}, clientHeaders(*cloud, strangerToken))).dump(), "[]");
        QCOMPARE(bodyJson(cloud->request("GET", query, {}, clientHeaders(*cloud))).dump(), "[]");
    }

    void audioAddressServesRangesAndExpiresWithItsSignature()
    {
        const Json answer = upload({{"action", "get_audio_url"}, {"recordingId", kWithResult}});
        QCOMPARE(answer["success"].get<bool>(), true);
        const QString url = QString::fromStdString(answer["data"]["audioUrl"]);
        QVERIFY(url.startsWith(cloud->baseUrl() + "/storage/v1/object/sign/recordings/"));
        const QString path = url.mid(cloud->baseUrl().size());

        const auto whole = cloud->request("GET", path);
        QCOMPARE(whole.status, 200);
        QCOMPARE(whole.body, wavBytes(16000));
        QCOMPARE(whole.header("Content-Type"), QByteArray("audio/wav"));
        const auto part = cloud->request("GET", path, {}, {{"Range", "bytes=4-11"}});
        QCOMPARE(part.status, 206);
        QCOMPARE(part.body, wavBytes(16000).mid(4, 8));
        QVERIFY(part.header("Content-Range").startsWith("bytes 4-11/"));
        const auto head = cloud->request("HEAD", path);
        QCOMPARE(head.status, 200);
        QCOMPARE(head.header("Content-Length").toInt(), wavBytes(16000).size());

        QString tampered = path;
        tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
        QCOMPARE(cloud->request("GET", tampered).status, 400);
        QString otherObject = path;
        otherObject.replace(kWithResult, kProcessing);
        QCOMPARE(cloud->request("GET", otherObject).status, 400);
    }

    void foreignAndUnknownIdsReadAsMissing_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::newRow("audio") << QByteArray("get_audio_url");
        QTest::newRow("result") << QByteArray("get_ai_result");
        QTest::newRow("delete") << QByteArray("delete_recording");
    }

    void foreignAndUnknownIdsReadAsMissing()
    {
        QFETCH(QByteArray, action);
        const Json foreign = upload({{"action", action.toStdString()}, {"recordingId", kWithResult}}, strangerToken);
        QCOMPARE(foreign["success"].get<bool>(), false);
        QVERIFY(!foreign.contains("data"));
        QCOMPARE(upload({{"action", action.toStdString()}, {"recordingId", "nope"}})["success"].get<bool>(), false);
        QCOMPARE(function(*cloud, "cloud-recording-upload", {{"action", action.toStdString()}}, demoToken).status, 400);
        QCOMPARE(function(*cloud, "cloud-recording-upload", {{"action", action.toStdString()}, {"recordingId", 5}}, demoToken).status,
                 400);
    }

    void actionGateRefusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown action") << QByteArray(R"({"action":"drop_tables"})") << true << 400;
        QTest::newRow("action not text") << QByteArray(R"({"action":["list_ai_notes"]})") << true << 400;
        QTest::newRow("signed out") << QByteArray(R"({"action":"list_ai_notes"})") << false << 401;
        QTest::newRow("array body") << QByteArray(R"([{"action":"list_ai_notes"}])") << true << 400;
    }

    void actionGateRefusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, signedIn);
        QFETCH(int, status);
        const auto reply = cloud->request("POST", "/functions/v1/cloud-recording-upload", body,
                                          clientHeaders(*cloud, signedIn ? demoToken : QByteArray()));
        QCOMPARE(reply.status, status);
        QCOMPARE(bodyJson(reply)["success"].get<bool>(), false);
        QVERIFY(bodyJson(reply)["message"].is_string());
    }

    void aiResultCarriesTranscriptSummaryAndMindmap()
    {
        const Json answer = upload({{"action", "get_ai_result"}, {"recordingId", kWithResult}});
        QCOMPARE(answer["success"].get<bool>(), true);
        const Json &result = answer["data"]["result"];
        QCOMPARE(result["transcriptSegments"].size(), 2u);
        JCOMPARE(result["transcriptSegments"][1]["startMs"], 1000);
        JCOMPARE(result["summaryBlocks"][0]["title"], "핵심 요약");
        QCOMPARE(QByteArray::fromStdString(result["mindmapImageBase64"]),
                 "data:image/png;base64," + QByteArray("\x89PNG\r\n\x1a\nmindmap", 15).toBase64());
        // A result still being made is not handed out.
        QCOMPARE(upload({{"action", "get_ai_result"}, {"recordingId", kProcessing}})["success"].get<bool>(), false);
    }

    // The client announces brotli and gzip, as Qt's does. Compressing costs the cloud seconds per
    // megabyte of a long meeting's result at the library's settings and gains nothing on one
    // machine: JSON goes out as it is.
    void jsonAnswersGoOutUncompressed()
    {
        const QByteArray body = dump({{"action", "get_ai_result"}, {"recordingId", kWithResult}});
        const RawAnswer answer = readRawAnswer(cloud->raw(
            "POST /functions/v1/cloud-recording-upload HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(cloud->port())
            + "\r\napikey: " + keyOf(*cloud) + "\r\nAuthorization: Bearer " + demoToken
            + "\r\nContent-Type: application/json\r\nAccept-Encoding: gzip, deflate, br\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body));
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.header("Content-Encoding"), QByteArray());
        QVERIFY(answer.header("Content-Type").startsWith("application/json"));
        QCOMPARE(Json::parse(answer.body.toStdString())["data"]["result"]["transcriptSegments"].size(), 2u);
    }

    void notesAreListedAndGeneratedDeterministically()
    {
        const Json listed = upload({{"action", "list_ai_notes"}});
        JCOMPARE(listed["data"]["notes"][0]["id"], kNote);
        QCOMPARE(keysOf(listed["data"]["notes"][0]), (std::vector<std::string>{"id", "mode", "period", "sourceRecordingIds",
                                                                              "sourceCount", "createdAt", "note"}));
        cloud->control("membership", dump({{"email", "demo@corvanta.test"}, {"plan", "monthly"}, {"status", "active"}}));
        const Json body = {{"action", "generate_ai_note"}, {"recordingIds", Json::array({kWithResult})},
                           {"period", "week"}, {"mode", "meeting"}};
        const Json first = upload(body);
        const Json second = upload(body);
        QCOMPARE(first["success"].get<bool>(), true);
        JCOMPARE(first["data"]["note"], second["data"]["note"]);
        QVERIFY(first["data"]["noteId"] != second["data"]["noteId"]);
        const Json &note = first["data"]["note"];
        JCOMPARE(note["title"], "이번 주 회의록");
        // Meeting notes list what was decided, from the summary when it says so.
        JCOMPARE(note["decisions"], "- 출시 일정을 정했습니다.");
        JCOMPARE(note["mindmap"]["branches"][0]["title"], "결정 사항");
        JCOMPARE(note["mindmap"]["branches"].back()["title"], "주간 회의");
        QCOMPARE(upload({{"action", "list_ai_notes"}})["data"]["notes"].size(), 3u);

        const Json tasks = upload({{"action", "generate_ai_note"}, {"recordingIds", Json::array({kWithResult})},
                                   {"period", "today"}, {"mode", "tasks"}});
        JCOMPARE(tasks["data"]["note"]["decisions"], "- 보고서를 준비합니다.");

        for (const std::string &id : {first["data"]["noteId"].get<std::string>(), second["data"]["noteId"].get<std::string>(),
                                     tasks["data"]["noteId"].get<std::string>()})
            QCOMPARE(upload({{"action", "delete_ai_note"}, {"noteId", id}})["success"].get<bool>(), true);
        QCOMPARE(upload({{"action", "delete_ai_note"}, {"noteId", kNote}}, strangerToken)["success"].get<bool>(), false);
        cloud->control("membership", dump({{"email", "demo@corvanta.test"}, {"plan", "none"}, {"status", "inactive"}}));
    }

    void freeNoteAllowanceIsCounted()
    {
        cloud->control("usage", dump({{"email", "demo@corvanta.test"}, {"freeNoteTotalCount", 3}, {"freeNoteUsedCount", 2}}));
        const Json body = {{"action", "generate_ai_note"}, {"recordingIds", Json::array({kWithResult})},
                           {"period", "month"}, {"mode", "digest"}};
        const Json last = upload(body);
        QCOMPARE(last["success"].get<bool>(), true);
        const Json refused = upload(body);
        QCOMPARE(refused["success"].get<bool>(), false);
        QVERIFY(refused["message"].get<std::string>().find("무료") != std::string::npos);
        const Json usage = bodyJson(rpc(*cloud, "get_my_ai_usage_status", Json::object(), demoToken));
        JCOMPARE(usage["data"]["freeNoteRemainingCount"], 0);
        upload({{"action", "delete_ai_note"}, {"noteId", last["data"]["noteId"]}});
    }

    void noteGenerationValidatesItsInput_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("no ids") << QByteArray(R"({"action":"generate_ai_note","recordingIds":[],"period":"week","mode":"digest"})") << 400;
        QTest::newRow("ids not a list") << QByteArray(R"({"action":"generate_ai_note","recordingIds":"x","period":"week","mode":"digest"})") << 400;
        QTest::newRow("id not text") << QByteArray(R"({"action":"generate_ai_note","recordingIds":[1],"period":"week","mode":"digest"})") << 400;
        QTest::newRow("bad mode") << QByteArray(R"({"action":"generate_ai_note","recordingIds":["11111111-1111-4111-8111-111111111111"],"period":"week","mode":"poem"})") << 400;
        QTest::newRow("bad period") << QByteArray(R"({"action":"generate_ai_note","recordingIds":["11111111-1111-4111-8111-111111111111"],"period":"year","mode":"digest"})") << 400;
        QTest::newRow("no finished result") << QByteArray(R"({"action":"generate_ai_note","recordingIds":["22222222-2222-4222-8222-222222222222"],"period":"week","mode":"digest"})") << 200;
    }

    void noteGenerationValidatesItsInput()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const auto reply = cloud->request("POST", "/functions/v1/cloud-recording-upload", body, clientHeaders(*cloud, demoToken));
        QCOMPARE(reply.status, status);
        QCOMPARE(bodyJson(reply)["success"].get<bool>(), false);
    }

    void shareLinksFollowScopeExpiryAndRevocation()
    {
        const Json listed = upload({{"action", "list_share_links"}});
        QCOMPARE(listed["data"]["links"].size(), 2u);
        const Json &seeded = listed["data"]["links"][0];
        QCOMPARE(keysOf(seeded), (std::vector<std::string>{"id", "sourceType", "sourceId", "title", "shareScope", "shareUrl",
                                                           "status", "expiresAt", "createdAt"}));
        QCOMPARE(pageOf(seeded).status, 200);
        QVERIFY(pageOf(seeded).body.contains("출시 일정을 정했습니다."));
        QVERIFY(!pageOf(seeded).body.contains("테스트 보고서는"));   // summary scope: no transcript
        QCOMPARE(pageOf(listed["data"]["links"][1]).status, 410);      // expired
        // Whoever holds a link address can open it: the log does not show it.
        QVERIFY(cloud->log().contains("GET /s/* 200"));
        QVERIFY(!cloud->log().contains("seeded-summary"));

        const Json created = upload({{"action", "create_share_link"}, {"sourceType", "recording"}, {"sourceId", kWithResult},
                                     {"title", "주간 회의.wav"}, {"shareScope", "full"}, {"expiresAt", "2999-01-01T00:00:00.000Z"}});
        QCOMPARE(created["success"].get<bool>(), true);
        const Json link = created["data"];
        JCOMPARE(link["expiresAt"], "2999-01-01T00:00:00.000Z");
        const auto full = pageOf(link);
        QCOMPARE(full.status, 200);
        QVERIFY(full.body.contains("테스트 보고서는"));
        QVERIFY(full.body.contains("data:image/png;base64,"));
        QVERIFY(full.body.contains("/storage/v1/object/sign/recordings/"));

        QCOMPARE(upload({{"action", "revoke_share_link"}, {"linkId", link["id"]}}, strangerToken)["success"].get<bool>(), false);
        QCOMPARE(upload({{"action", "revoke_share_link"}, {"linkId", link["id"]}})["success"].get<bool>(), true);
        QCOMPARE(pageOf(link).status, 410);
        QCOMPARE(upload({{"action", "delete_share_link"}, {"linkId", link["id"]}})["success"].get<bool>(), true);
        QCOMPARE(pageOf(link).status, 404);

        const Json noteLink = upload({{"action", "create_share_link"}, {"sourceType", "ai_note"}, {"sourceId", kNote},
                                      {"title", ""}, {"shareScope", "transcript_summary"}, {"expiresAt", nullptr}});
        JCOMPARE(noteLink["data"]["title"], "주간 노트");
        QVERIFY(noteLink["data"]["expiresAt"].is_null());
        QVERIFY(pageOf(noteLink["data"]).body.contains("금요일 출시"));
        upload({{"action", "delete_share_link"}, {"linkId", noteLink["data"]["id"]}});
    }

    void shareLinkCreationRefusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("asStranger");
        QTest::addColumn<int>("status");
        const QByteArray base = R"("action":"create_share_link","title":"t","expiresAt":null)";
        QTest::newRow("foreign source") << "{" + base + R"(,"sourceType":"recording","sourceId":"11111111-1111-4111-8111-111111111111","shareScope":"full"})" << true << 200;
        QTest::newRow("bad type") << "{" + base + R"(,"sourceType":"folder","sourceId":"x","shareScope":"full"})" << false << 400;
        QTest::newRow("bad scope") << "{" + base + R"(,"sourceType":"recording","sourceId":"x","shareScope":"everything"})" << false << 400;
        QTest::newRow("past expiry") << QByteArray(R"({"action":"create_share_link","title":"t","sourceType":"recording","sourceId":"11111111-1111-4111-8111-111111111111","shareScope":"full","expiresAt":"2001-01-01T00:00:00Z"})") << false << 200;
        QTest::newRow("expiry not a time") << QByteArray(R"({"action":"create_share_link","title":"t","sourceType":"recording","sourceId":"11111111-1111-4111-8111-111111111111","shareScope":"full","expiresAt":"soon"})") << false << 400;
    }

    void shareLinkCreationRefusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, asStranger);
        QFETCH(int, status);
        const auto reply = cloud->request("POST", "/functions/v1/cloud-recording-upload", body,
                                          clientHeaders(*cloud, asStranger ? strangerToken : demoToken));
        QCOMPARE(reply.status, status);
        QCOMPARE(bodyJson(reply)["success"].get<bool>(), false);
    }

    void deletingARecordingEndsItsAudioAndLinks()
    {
        const Json audio = upload({{"action", "get_audio_url"}, {"recordingId", kProcessing}});
        const QString path = QString::fromStdString(audio["data"]["audioUrl"]).mid(cloud->baseUrl().size());
        const Json link = upload({{"action", "create_share_link"}, {"sourceType", "recording"}, {"sourceId", kProcessing},
                                  {"title", "면담"}, {"shareScope", "summary"}, {"expiresAt", nullptr}})["data"];
        QCOMPARE(upload({{"action", "delete_recording"}, {"recordingId", kProcessing}})["success"].get<bool>(), true);
        QCOMPARE(cloud->request("GET", path).status, 404);
        // The link leads nowhere now, as an unknown one does.
        QCOMPARE(pageOf(link).status, 404);
        QCOMPARE(upload({{"action", "get_audio_url"}, {"recordingId", kProcessing}})["success"].get<bool>(), false);
    }

private:
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(demoDir.path() + "/demo").filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    Json upload(const Json &body, const QByteArray &token = {})
    {
        return bodyJson(function(*cloud, "cloud-recording-upload", body, token.isEmpty() ? demoToken : token));
    }

    LocalCloudProcess::Reply pageOf(const Json &link)
    {
        return cloud->request("GET", QString::fromStdString(link["shareUrl"].get<std::string>()).mid(cloud->baseUrl().size()));
    }

    QTemporaryDir demoDir;
    std::unique_ptr<LocalCloudProcess> cloud;
    QByteArray demoToken;
    QByteArray strangerToken;
};

QTEST_GUILESS_MAIN(TestLocalCloudRecordings)
#include "test_localcloud_recordings.moc"
