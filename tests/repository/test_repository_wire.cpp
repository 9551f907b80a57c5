// The repository against a scripted server: the exact requests it sends and how it judges
// every kind of reply.

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

#include "app_cloud.h"
#include "cloud/backend_service.h"
#include "cloud/cloud_repository.h"
#include "fake_host.h"
#include "repository_test_support.h"
#include "scoped_time_zone.h"
#include "stub_server.h"

using supabase::Json;

namespace {

const std::string kUpload = "/functions/v1/cloud-recording-upload";
const std::string kRecordingsPath = "/rest/v1/cloud_recording_objects";
const std::string kStatsPath = "/rest/v1/cloud_recording_ai_results";

using Operation = std::function<QCoro::Task<>()>;

ShareTarget noteTarget()
{
    return ShareTarget{DesktopShareSourceType::aiNote, QStringLiteral("n-1"), QStringLiteral("주간 정리"), QString(), false};
}

// Every operation with fixed arguments, by name, for the tables below.
const std::map<QString, Operation> &operations()
{
    static const std::map<QString, Operation> table = {
        {"listRecordings", [] { return ignoreValue(CloudRepository::listRecordings()); }},
        {"fetchAiResult", [] { return ignoreValue(CloudRepository::fetchAiResult(QStringLiteral("r-1"))); }},
        {"fetchAudioUrl", [] { return ignoreValue(CloudRepository::fetchAudioUrl(QStringLiteral("r-1"))); }},
        {"deleteRecording", [] { return ignoreValue(CloudRepository::deleteRecording(QStringLiteral("r-1"))); }},
        {"listAiNotes", [] { return ignoreValue(CloudRepository::listAiNotes()); }},
        {"generateAiNote",
         [] {
             return ignoreValue(CloudRepository::generateAiNote({QStringLiteral("r-1"), QStringLiteral("r-2")},
                                                            QStringLiteral("week"), QStringLiteral("meeting")));
         }},
        {"deleteAiNote", [] { return ignoreValue(CloudRepository::deleteAiNote(QStringLiteral("n-1"))); }},
        {"listShareLinks", [] { return ignoreValue(CloudRepository::listShareLinks()); }},
        {"createShareLink",
         [] { return ignoreValue(CloudRepository::createShareLink(noteTarget(), DesktopShareScope::transcriptSummary, std::nullopt)); }},
        {"createShareLinkExpiring",
         [] {
             const QDateTime expiry(QDate(2025, 3, 1), QTime(2, 0, 0, 7), Qt::UTC);
             return ignoreValue(CloudRepository::createShareLink(
                 ShareTarget{DesktopShareSourceType::recording, QStringLiteral("r-9"), QStringLiteral("회의.wav"), QString(), true},
                 DesktopShareScope::full, expiry));
         }},
        {"deleteShareLink", [] { return ignoreValue(CloudRepository::deleteShareLink(QStringLiteral("l-1"))); }},
        {"revokeShareLink", [] { return ignoreValue(CloudRepository::revokeShareLink(QStringLiteral("l-1"))); }},
        {"fetchRegisteredDevice", [] { return ignoreValue(CloudRepository::fetchRegisteredDevice()); }},
        {"fetchStorageQuota", [] { return ignoreValue(CloudRepository::fetchStorageQuota()); }},
        {"fetchAiUsageStatus", [] { return ignoreValue(CloudRepository::fetchAiUsageStatus()); }},
        {"fetchBillingStatus", [] { return ignoreValue(CloudRepository::fetchBillingStatus()); }},
        {"syncMembership", [] { return ignoreValue(CloudRepository::syncMembership()); }},
        {"startCheckout", [] { return ignoreValue(CloudRepository::startCheckout(QStringLiteral("monthly"))); }},
        {"previewPlanChange", [] { return ignoreValue(CloudRepository::previewPlanChange(QStringLiteral("annual"))); }},
        {"confirmPlanChange", [] { return ignoreValue(CloudRepository::confirmPlanChange(QStringLiteral("annual"), -1234)); }},
        {"cancelMembership", [] { return ignoreValue(CloudRepository::cancelMembership()); }},
        {"resumeMembership", [] { return ignoreValue(CloudRepository::resumeMembership()); }},
    };
    return table;
}

QString recordingIds(const QList<CloudRecording> &recordings)
{
    QStringList ids;
    for (const CloudRecording &recording : recordings)
        ids << recording.id;
    return ids.join(u',');
}

} // namespace

class RepositoryWireTest : public QObject {
    Q_OBJECT

    std::unique_ptr<StubServer> stub;
    std::unique_ptr<FakeHost> host;
    QTemporaryDir scratch;

    void script(const std::string &path, int status, const QString &body)
    {
        stub->reply("POST", path, {status, body.toStdString()});
    }

    // The requests one run of `operation` sent.
    std::vector<StubServer::Request> requestsOf(const Operation &operation)
    {
        const size_t before = stub->requests().size();
        QCoro::waitFor(discard(operation()));
        const auto all = stub->requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }

private slots:
    void initTestCase()
    {
        stub = std::make_unique<StubServer>();
        host = std::make_unique<FakeHost>();
        host->supportFolder = scratch.path();
        QVERIFY(useStubCloud(*stub));
    }

    void cleanupTestCase()
    {
        host.reset();
        stub.reset();
    }

    void recordingReadsHaveTheirExactShape()
    {
        stub->reply("GET", kRecordingsPath, {200, "[]"});
        stub->reply("GET", kStatsPath, {200, "[]"});
        const auto sent = requestsOf(operations().at("listRecordings"));
        QCOMPARE(sent.size(), size_t(2));

        const auto &recordings = sent[0];
        QCOMPARE(recordings.method, std::string("GET"));
        QCOMPARE(recordings.path, kRecordingsPath);
        QCOMPARE(recordings.params.size(), size_t(5));
        QCOMPARE(recordings.param("select"), std::string("id,file_name,size_bytes,status,recorded_at,created_at,uploaded_at"));
        QCOMPARE(recordings.param("status"), std::string("eq.active"));
        QCOMPARE(recordings.param("object_type"), std::string("eq.audio"));
        QCOMPARE(recordings.param("order"), std::string("recorded_at.desc.nullslast,created_at.desc.nullslast"));
        QCOMPARE(recordings.param("limit"), std::string("100"));

        const auto &stats = sent[1];
        QCOMPARE(stats.path, kStatsPath);
        QCOMPARE(stats.params.size(), size_t(3));
        QCOMPARE(stats.param("select"), std::string("recording_id,transcript_count,summary_count,has_mindmap"));
        QCOMPARE(stats.param("status"), std::string("eq.active"));
        QCOMPARE(stats.param("limit"), std::string("200"));

        for (const auto &request : sent) {
            QCOMPARE(request.header("apikey"), std::string("anon-key"));
            QCOMPARE(request.header("Authorization"), std::string("Bearer anon-key"));
        }
    }

    void recordingsAreJoinedWithTheirStatsAndSorted()
    {
        // Reply order is not list order: two on one day come earliest first, later days first.
        stub->reply("GET", kRecordingsPath,
                    {200, R"([{"id":"late","file_name":"b.wav","status":"active","recorded_at":"2025-03-02T15:00:00"},
                              {"id":"early","file_name":"a.wav","status":"active","recorded_at":"2025-03-02T09:00:00"},
                              {"id":"old","file_name":"c.wav","status":"active","recorded_at":"2025-02-20T12:00:00"},
                              "not a row"])"});
        stub->reply("GET", kStatsPath,
                    {200, R"([{"recording_id":"late","transcript_count":1,"summary_count":1,"has_mindmap":false},
                              {"recording_id":"late","transcript_count":7,"summary_count":3,"has_mindmap":true},
                              {"recording_id":"","transcript_count":9},
                              {"transcript_count":9},
                              {"recording_id":"elsewhere","transcript_count":9}])"});
        const QList<CloudRecording> list = await(CloudRepository::listRecordings());

        QCOMPARE(recordingIds(list), QStringLiteral("early,late,old"));
        QVERIFY(!list[0].hasAiResult);
        QVERIFY(list[1].hasAiResult);
        QCOMPARE(list[1].transcriptCount, qint64(7));
        QCOMPARE(list[1].summaryCount, qint64(3));
        QVERIFY(list[1].hasMindmap);
        QVERIFY(!list[2].hasAiResult);
    }

    void aFailedReadFailsTheList_data()
    {
        QTest::addColumn<int>("recordingsStatus");
        QTest::addColumn<int>("statsStatus");
        QTest::newRow("recordings refused") << 500 << 200;
        QTest::newRow("stats refused") << 200 << 401;
    }
    void aFailedReadFailsTheList()
    {
        QFETCH(int, recordingsStatus);
        QFETCH(int, statsStatus);
        stub->reply("GET", kRecordingsPath, {recordingsStatus, recordingsStatus == 200 ? "[]" : R"({"message":"no"})"});
        stub->reply("GET", kStatsPath, {statsStatus, statsStatus == 200 ? "[]" : R"({"message":"no"})"});
        QCOMPARE(failureKind(CloudRepository::listRecordings()), QStringLiteral("PostgrestException"));
    }

    void everyCallSendsItsExactBody_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body"); // empty: no body and no content type

        const QString upload = QString::fromStdString(kUpload);
        QTest::newRow("get_ai_result") << "fetchAiResult" << upload << R"({"action":"get_ai_result","recordingId":"r-1"})";
        QTest::newRow("get_audio_url") << "fetchAudioUrl" << upload << R"({"action":"get_audio_url","recordingId":"r-1"})";
        QTest::newRow("delete_recording") << "deleteRecording" << upload
                                          << R"({"action":"delete_recording","recordingId":"r-1"})";
        QTest::newRow("list_ai_notes") << "listAiNotes" << upload << R"({"action":"list_ai_notes"})";
        QTest::newRow("generate_ai_note")
            << "generateAiNote" << upload
            << R"({"action":"generate_ai_note","recordingIds":["r-1","r-2"],"period":"week","mode":"meeting"})";
        QTest::newRow("delete_ai_note") << "deleteAiNote" << upload << R"({"action":"delete_ai_note","noteId":"n-1"})";
        QTest::newRow("list_share_links") << "listShareLinks" << upload << R"({"action":"list_share_links"})";
        QTest::newRow("create_share_link without expiry")
            << "createShareLink" << upload
            << R"({"action":"create_share_link","sourceType":"ai_note","sourceId":"n-1","title":"주간 정리",)"
               R"("shareScope":"transcript_summary","expiresAt":null})";
        QTest::newRow("create_share_link with expiry")
            << "createShareLinkExpiring" << upload
            << R"({"action":"create_share_link","sourceType":"recording","sourceId":"r-9","title":"회의.wav",)"
               R"("shareScope":"full","expiresAt":"2025-03-01T02:00:00.007Z"})";
        QTest::newRow("delete_share_link") << "deleteShareLink" << upload << R"({"action":"delete_share_link","linkId":"l-1"})";
        QTest::newRow("revoke_share_link") << "revokeShareLink" << upload << R"({"action":"revoke_share_link","linkId":"l-1"})";
        QTest::newRow("get_my_quillon") << "fetchRegisteredDevice" << "/rest/v1/rpc/get_my_quillon" << "{}";
        QTest::newRow("get_my_cloud_storage_quota") << "fetchStorageQuota" << "/rest/v1/rpc/get_my_cloud_storage_quota" << "{}";
        QTest::newRow("get_my_ai_usage_status") << "fetchAiUsageStatus" << "/rest/v1/rpc/get_my_ai_usage_status" << "{}";
        QTest::newRow("get_my_membership_billing_status")
            << "fetchBillingStatus" << "/rest/v1/rpc/get_my_membership_billing_status" << "{}";
        QTest::newRow("sync-membership") << "syncMembership" << "/functions/v1/sync-membership" << "";
        QTest::newRow("checkout") << "startCheckout" << "/functions/v1/stripe-checkout" << R"({"plan":"monthly"})";
        QTest::newRow("preview") << "previewPlanChange" << "/functions/v1/stripe-checkout"
                                 << R"({"plan":"annual","action":"preview"})";
        QTest::newRow("confirm") << "confirmPlanChange" << "/functions/v1/stripe-checkout"
                                 << R"({"plan":"annual","action":"confirm","confirmed":true,"expectedProrationCents":-1234})";
        QTest::newRow("stripe-cancel") << "cancelMembership" << "/functions/v1/stripe-cancel" << "";
        QTest::newRow("stripe-resume") << "resumeMembership" << "/functions/v1/stripe-resume" << "";
    }
    void everyCallSendsItsExactBody()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(QString, body);
        const auto sent = requestsOf(operations().at(operation));
        QCOMPARE(sent.size(), size_t(1));
        const auto &request = sent.front();
        QCOMPARE(request.method, std::string("POST"));
        QCOMPARE(QString::fromStdString(request.target), path);
        QCOMPARE(QString::fromStdString(request.body), body);
        QCOMPARE(request.header("Content-Type"), std::string(body.isEmpty() ? "" : "application/json"));
        QCOMPARE(request.header("apikey"), std::string("anon-key"));
        QCOMPARE(request.header("Authorization"), std::string("Bearer anon-key"));
    }

    void expiryIsSentInUtcWithMilliseconds_data()
    {
        QTest::addColumn<QString>("given"); // read in a zone nine hours ahead of UTC
        QTest::addColumn<QString>("wire");
        QTest::newRow("local 11:00") << "2025-03-01T11:00:00" << "2025-03-01T02:00:00.000Z";
        QTest::newRow("local morning crosses the day") << "2025-03-01T08:30:15.250" << "2025-02-28T23:30:15.250Z";
        QTest::newRow("fixed offset") << "2025-07-01T12:00:00-05:00" << "2025-07-01T17:00:00.000Z";
        QTest::newRow("already UTC") << "2025-12-31T23:59:59.999Z" << "2025-12-31T23:59:59.999Z";
    }
    void expiryIsSentInUtcWithMilliseconds()
    {
        QFETCH(QString, given);
        QFETCH(QString, wire);
        ScopedTimeZone seoul("KST-9");
        const QDateTime expiry = QDateTime::fromString(given, Qt::ISODateWithMs);
        QVERIFY(expiry.isValid());
        script(kUpload, 200, R"({"success":true,"data":{"id":"l-2"}})");
        const size_t before = stub->requests().size();
        const ShareLink link = await(CloudRepository::createShareLink(noteTarget(), DesktopShareScope::summary, expiry));
        QCOMPARE(link.id, QStringLiteral("l-2"));
        const Json body = Json::parse(stub->requests().at(before).body);
        QCOMPARE(QString::fromStdString(body.at("expiresAt").get<std::string>()), wire);
    }

    void anInvalidExpiryIsNeverSentAsNone()
    {
        const size_t before = stub->requests().size();
        QCOMPARE(appFailure(CloudRepository::createShareLink(noteTarget(), DesktopShareScope::summary, QDateTime())),
                 QStringLiteral("공유 링크를 생성하지 못했습니다."));
        QCOMPARE(stub->requests().size(), before);
    }

    void fetchAudioUrlAnswers_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("expected"); // "<none>" for null
        QTest::newRow("address") << R"({"success":true,"data":{"audioUrl":"/audio/a.wav"}})" << "/audio/a.wav";
        QTest::newRow("empty address") << R"({"success":true,"data":{"audioUrl":""}})" << "<none>";
        QTest::newRow("missing address") << R"({"success":true,"data":{}})" << "<none>";
        QTest::newRow("data not an object") << R"({"success":true,"data":"/audio/a.wav"})" << "<none>";
        QTest::newRow("success as text") << R"({"success":"true","data":{"audioUrl":"/audio/a.wav"}})" << "<none>";
        QTest::newRow("refused") << R"({"success":false,"data":{"audioUrl":"/audio/a.wav"}})" << "<none>";
        QTest::newRow("not an object") << R"([{"success":true}])" << "<none>";
        QTest::newRow("empty body") << "" << "<none>";
    }
    void fetchAudioUrlAnswers()
    {
        QFETCH(QString, reply);
        QFETCH(QString, expected);
        script(kUpload, 200, reply);
        QCOMPARE(await(CloudRepository::fetchAudioUrl(QStringLiteral("r-1"))).value_or(QStringLiteral("<none>")), expected);
    }

    void fetchAiResultAnswers_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("segments"); // -1: null
        QTest::newRow("result") << R"({"success":true,"data":{"result":{"transcriptSegments":[{"speaker":"화자 1","text":"안녕하세요","startMs":0}],"summaryBlocks":[]}}})"
                                << 1;
        QTest::newRow("result not an object") << R"({"success":true,"data":{"result":[1]}})" << -1;
        QTest::newRow("data not an object") << R"({"success":true,"data":null})" << -1;
        QTest::newRow("refused") << R"({"success":false,"message":"AI 결과가 아직 없습니다."})" << -1;
        // A long meeting: megabytes of JSON, decoded and read away from the caller's thread.
        Json segments = Json::array();
        for (int i = 0; i < 6000; ++i)
            segments.push_back({{"speaker", "화자 1"}, {"text", "다음 분기 출시 일정과 테스트 기간을 정리하겠습니다."}, {"startMs", i * 4200}});
        const Json longMeeting = {{"success", true}, {"data", {{"result", {{"transcriptSegments", segments}}}}}};
        QTest::newRow("a long meeting") << QString::fromStdString(longMeeting.dump()) << 6000;
        QTest::newRow("a long refusal")
            << QString::fromStdString(Json({{"success", false}, {"message", std::string(400 * 1024, 'x')}}).dump()) << -1;
        QTest::newRow("a long answer that is no JSON") << QString(400 * 1024, u'{') << -1;
    }
    void fetchAiResultAnswers()
    {
        QFETCH(QString, reply);
        QFETCH(int, segments);
        script(kUpload, 200, reply);
        const auto result = await(CloudRepository::fetchAiResult(QStringLiteral("r-1")));
        QCOMPARE(result ? int(result->transcriptSegments.size()) : -1, segments);
    }

    void changesRaiseTheServersMessageOrTheirOwnText_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("failure"); // empty: finishes
        const QString deleteText = QStringLiteral("클라우드 녹음을 삭제하지 못했습니다.");
        QTest::newRow("delete: no message") << "deleteRecording" << R"({"success":false})" << deleteText;
        QTest::newRow("delete: empty message") << "deleteRecording" << R"({"success":false,"message":""})" << deleteText;
        QTest::newRow("delete: null message") << "deleteRecording" << R"({"success":false,"message":null})" << deleteText;
        QTest::newRow("delete: server message") << "deleteRecording" << R"({"success":false,"message":"권한이 없습니다."})"
                                                << "권한이 없습니다.";
        QTest::newRow("delete: message as a number") << "deleteRecording" << R"({"success":false,"message":42})" << "42";
        QTest::newRow("delete: success as text") << "deleteRecording" << R"({"success":"true"})" << deleteText;
        QTest::newRow("delete: empty body") << "deleteRecording" << "" << deleteText;
        QTest::newRow("delete: success") << "deleteRecording" << R"({"success":true})" << "";
        QTest::newRow("delete note") << "deleteAiNote" << R"({"success":false})" << "AI 노트를 삭제하지 못했습니다.";
        QTest::newRow("delete note: success") << "deleteAiNote" << R"({"success":true})" << "";
        QTest::newRow("delete link") << "deleteShareLink" << R"({"success":false})" << "공유 링크를 삭제하지 못했습니다.";
        QTest::newRow("revoke link") << "revokeShareLink" << R"({"success":false})" << "공유 링크를 중지하지 못했습니다.";
        QTest::newRow("revoke link: server message") << "revokeShareLink" << R"({"success":false,"message":"이미 중지됨"})"
                                                     << "이미 중지됨";
        QTest::newRow("generate: refused") << "generateAiNote" << R"({"success":false})" << "AI 노트를 생성하지 못했습니다.";
        QTest::newRow("generate: success without note") << "generateAiNote" << R"({"success":true,"data":{}})"
                                                         << "AI 노트를 생성하지 못했습니다.";
        QTest::newRow("generate: success without note, with message")
            << "generateAiNote" << R"({"success":true,"message":"AI 결과가 있는 녹음을 선택해 주세요."})"
            << "AI 결과가 있는 녹음을 선택해 주세요.";
        QTest::newRow("generate: note not an object") << "generateAiNote" << R"({"success":true,"data":{"note":"text"}})"
                                                      << "AI 노트를 생성하지 못했습니다.";
        QTest::newRow("create link: refused") << "createShareLink" << R"({"success":false})" << "공유 링크를 생성하지 못했습니다.";
        QTest::newRow("create link: data not an object") << "createShareLink" << R"({"success":true,"data":[1]})"
                                                         << "공유 링크를 생성하지 못했습니다.";
        QTest::newRow("create link: server message") << "createShareLink" << R"({"success":false,"message":"이미 공유 중입니다."})"
                                                     << "이미 공유 중입니다.";
    }
    void changesRaiseTheServersMessageOrTheirOwnText()
    {
        QFETCH(QString, operation);
        QFETCH(QString, reply);
        QFETCH(QString, failure);
        script(kUpload, 200, reply);
        QCOMPARE(appFailure(operations().at(operation)()), failure);
    }

    void statusFailuresReachTheCallerUnchanged_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        const QString upload = QString::fromStdString(kUpload);
        QTest::newRow("delete 500") << "deleteRecording" << upload << "FunctionException 500";
        QTest::newRow("audio 404") << "fetchAudioUrl" << upload << "FunctionException 404";
        QTest::newRow("notes 401") << "listAiNotes" << upload << "FunctionException 401";
        QTest::newRow("create link 400") << "createShareLink" << upload << "FunctionException 400";
        QTest::newRow("device rpc 500") << "fetchRegisteredDevice" << "/rest/v1/rpc/get_my_quillon" << "PostgrestException";
        QTest::newRow("usage rpc 500") << "fetchAiUsageStatus" << "/rest/v1/rpc/get_my_ai_usage_status" << "PostgrestException";
    }
    void statusFailuresReachTheCallerUnchanged()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(QString, kind);
        const int status = kind.contains(u' ') ? kind.section(u' ', 1).toInt() : 500;
        script(path.toStdString(), status, R"({"success":false,"message":"서버 메시지"})");
        QCOMPARE(failureKind(operations().at(operation)()), kind);
    }

    void listsKeepReadableRecordsInReplyOrder_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("ids");
        QTest::newRow("notes") << "notes"
                               << R"({"success":true,"data":{"notes":[{"id":"n2","note":{"title":"둘"}},"plain",{"note":{}},{"id":"","mode":"digest"},7,{"id":"n1"}]}})"
                               << "n2,n1";
        QTest::newRow("notes as an object") << "notes" << R"({"success":true,"data":{"notes":{"id":"n1"}}})" << "";
        QTest::newRow("notes refused") << "notes" << R"({"success":false,"data":{"notes":[{"id":"n1"}]}})" << "";
        QTest::newRow("notes without data") << "notes" << R"({"success":true})" << "";
        QTest::newRow("links") << "links"
                               << R"({"success":true,"data":{"links":[{"id":"l3"},"plain",{"title":"no id"},{"id":"l1","status":"revoked"}]}})"
                               << "l3,l1";
        QTest::newRow("links as text") << "links" << R"({"success":true,"data":{"links":"l1"}})" << "";
        QTest::newRow("links, success as number") << "links" << R"({"success":1,"data":{"links":[{"id":"l1"}]}})" << "";
    }
    void listsKeepReadableRecordsInReplyOrder()
    {
        QFETCH(QString, which);
        QFETCH(QString, reply);
        QFETCH(QString, ids);
        script(kUpload, 200, reply);
        QStringList seen;
        if (which == "notes") {
            for (const AiNote &note : await(CloudRepository::listAiNotes()))
                seen << note.id;
        } else {
            for (const ShareLink &link : await(CloudRepository::listShareLinks()))
                seen << link.id;
        }
        QCOMPARE(seen.join(u','), ids);
    }

    void generatedNoteTakesTheServersNoteId_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("id");
        QTest::newRow("noteId wins") << R"({"success":true,"data":{"noteId":"server","note":{"id":"own","title":"주간"}}})" << "server";
        QTest::newRow("no noteId") << R"({"success":true,"data":{"note":{"id":"own","title":"주간"}}})" << "own";
        QTest::newRow("numeric noteId") << R"({"success":true,"data":{"noteId":7,"note":{"title":"주간"}}})" << "7";
        QTest::newRow("empty noteId keeps the own id") << R"({"success":true,"data":{"noteId":"","note":{"id":"own"}}})" << "own";
    }
    void generatedNoteTakesTheServersNoteId()
    {
        QFETCH(QString, reply);
        QFETCH(QString, id);
        script(kUpload, 200, reply);
        const AiNoteContent content = await(CloudRepository::generateAiNote({QStringLiteral("r-1")}, QStringLiteral("custom"),
                                                                            QStringLiteral("tasks")));
        QCOMPARE(content.id.value_or(QString()), id);
    }

    void registeredDeviceNeedsASerialNumber_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("serial"); // "<none>": no device
        QTest::newRow("camel case") << R"({"productName":"AI Quillon","serialNumber":"CVQ-1"})" << "CVQ-1";
        QTest::newRow("null camel, snake set") << R"({"serialNumber":null,"serial_number":"CVQ-2"})" << "CVQ-2";
        QTest::newRow("snake only") << R"({"serial_number":"CVQ-3"})" << "CVQ-3";
        QTest::newRow("spaces only") << R"({"serial_number":"   "})" << "<none>";
        QTest::newRow("empty camel hides snake") << R"({"serialNumber":"","serial_number":"CVQ-4"})" << "<none>";
        QTest::newRow("no serial") << R"({"productName":"AI Quillon"})" << "<none>";
        QTest::newRow("array reply") << R"([{"serialNumber":"CVQ-5"}])" << "<none>";
        QTest::newRow("empty reply") << "" << "<none>";
    }
    void registeredDeviceNeedsASerialNumber()
    {
        QFETCH(QString, reply);
        QFETCH(QString, serial);
        script("/rest/v1/rpc/get_my_quillon", 200, reply);
        const auto device = await(CloudRepository::fetchRegisteredDevice());
        QCOMPARE(device ? device->serialNumber : QStringLiteral("<none>"), serial);
    }

    void storageQuotaIsMappedFromTheReply_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<qint64>("quota"); // -1: null
        QTest::addColumn<qint64>("used");
        QTest::newRow("numbers") << R"({"success":true,"data":{"plan":"monthly","quotaBytes":1073741824,"usedBytes":5120}})"
                                 << qint64(1073741824) << qint64(5120);
        QTest::newRow("text and fraction")
            << R"({"success":true,"data":{"quotaBytes":2147483648.9,"usedBytes":"524288","membershipEndsAt":null}})"
            << qint64(2147483648) << qint64(524288);
        QTest::newRow("missing values") << R"({"success":true,"data":{}})" << qint64(0) << qint64(0);
        QTest::newRow("refused") << R"({"success":false,"data":{"quotaBytes":1}})" << qint64(-1) << qint64(0);
        QTest::newRow("data not an object") << R"({"success":true,"data":[]})" << qint64(-1) << qint64(0);
    }
    void storageQuotaIsMappedFromTheReply()
    {
        QFETCH(QString, reply);
        QFETCH(qint64, quota);
        QFETCH(qint64, used);
        script("/rest/v1/rpc/get_my_cloud_storage_quota", 200, reply);
        const auto answer = await(CloudRepository::fetchStorageQuota());
        QCOMPARE(answer ? answer->quotaBytes : -1, quota);
        if (answer)
            QCOMPARE(answer->usedBytes, used);
    }

    void usageAndBillingFallBackWhenRefused_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("fallback");
        QTest::newRow("refused") << R"({"success":false,"data":{"freeTotalSeconds":60}})" << true;
        QTest::newRow("no data") << R"({"success":true})" << true;
        QTest::newRow("not an object") << "[]" << true;
        QTest::newRow("read") << R"({"success":true,"data":{"freeTotalSeconds":60,"plan":"monthly","status":"active"}})" << false;
    }
    void usageAndBillingFallBackWhenRefused()
    {
        QFETCH(QString, reply);
        QFETCH(bool, fallback);
        script("/rest/v1/rpc/get_my_ai_usage_status", 200, reply);
        script("/rest/v1/rpc/get_my_membership_billing_status", 200, reply);
        const AiUsageStatus usage = await(CloudRepository::fetchAiUsageStatus());
        const MembershipBillingStatus billing = await(CloudRepository::fetchBillingStatus());
        QCOMPARE(usage == AiUsageStatus::fallback(), fallback);
        QCOMPARE(billing == MembershipBillingStatus::fallback(), fallback);
        if (fallback) {
            QCOMPARE(usage.freeRemainingSeconds, qint64(0));
            QVERIFY(usage.everSubscribed);
        } else {
            QCOMPARE(usage.freeTotalSeconds, qint64(60));
            QCOMPARE(billing.plan, QStringLiteral("monthly"));
        }
    }

    void aNegativeAllowanceIsRaised()
    {
        script("/rest/v1/rpc/get_my_ai_usage_status", 200, R"({"success":true,"data":{"freeTotalSeconds":-1}})");
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, await(CloudRepository::fetchAiUsageStatus()));
    }

    void syncAnswersEveryFailureWithItsText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        const QString failed = QStringLiteral("맴버쉽 정보를 동기화하지 못했습니다.");
        QTest::newRow("synced") << 200 << R"({"success":true,"status":"active","message":"동기화했습니다."})" << true << "active"
                                << "동기화했습니다.";
        QTest::newRow("refused") << 200 << R"({"success":false,"message":"결제 정보가 없습니다."})" << false << ""
                                 << "결제 정보가 없습니다.";
        QTest::newRow("not an object") << 200 << R"(["active"])" << false << "" << "";
        QTest::newRow("status 500") << 500 << R"({"message":"boom"})" << false << "" << failed;
        QTest::newRow("status 401") << 401 << R"({"message":"로그인이 필요합니다."})" << false << "" << failed;
    }
    void syncAnswersEveryFailureWithItsText()
    {
        QFETCH(int, status);
        QFETCH(QString, reply);
        QFETCH(bool, success);
        QFETCH(QString, state);
        QFETCH(QString, message);
        script("/functions/v1/sync-membership", status, reply);
        QCOMPARE(await(CloudRepository::syncMembership()), (SyncResult{success, state, message}));
    }

    void checkoutAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("url"); // empty: none
        const QString address = QStringLiteral("http:") + QStringLiteral("//127.0.0.1:9/checkout/c1");
        const QString withUrl = QStringLiteral(R"({"success":true,"action":"%1","url":"%2","message":"%3"})");
        QTest::newRow("checkout") << 200 << withUrl.arg("checkout", address, "") << "checkout" << "" << true << address;
        QTest::newRow("preview, even with success and an address")
            << 200 << withUrl.arg("preview", address, "서버 문구") << "preview"
            << "이미 결제 중인 맴버쉽이 있습니다. 플랜 변경을 이용해 주세요." << false << "";
        QTest::newRow("empty address") << 200 << withUrl.arg("checkout", "", "") << "checkout" << "" << true << "";
        QTest::newRow("refused") << 200 << R"({"success":false,"message":"결제를 시작할 수 없습니다."})" << ""
                                 << "결제를 시작할 수 없습니다." << false << "";
        QTest::newRow("status 409 with a message") << 409 << R"({"message":"충돌"})" << "" << "결제 요청을 처리하지 못했습니다."
                                                   << false << "";
        QTest::newRow("status 500") << 500 << "oops" << "" << "결제 요청을 처리하지 못했습니다." << false << "";
    }
    void checkoutAnswers()
    {
        QFETCH(int, status);
        QFETCH(QString, reply);
        QFETCH(QString, action);
        QFETCH(QString, message);
        QFETCH(bool, success);
        QFETCH(QString, url);
        script("/functions/v1/stripe-checkout", status, reply);
        const CheckoutResult result = await(CloudRepository::startCheckout(QStringLiteral("monthly")));
        QCOMPARE(result, (CheckoutResult{action, message, success, url.isEmpty() ? std::nullopt : std::optional(url)}));
    }

    void previewAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("newPlan"); // "<none>": null
        QTest::addColumn<qint64>("proration");
        QTest::newRow("preview") << 200
                                 << R"({"success":true,"action":"preview","data":{"currentPlan":"monthly","newPlan":"annual","newPriceKrw":60180,"prorationCents":-2950}})"
                                 << "annual" << qint64(-2950);
        QTest::newRow("plan asked for stands in") << 200 << R"({"success":true,"action":"preview","data":{"prorationCents":10}})"
                                                  << "annual" << qint64(10);
        QTest::newRow("amount as text") << 200 << R"({"success":true,"action":"preview","data":{"prorationCents":"10"}})"
                                        << "<none>" << qint64(0);
        QTest::newRow("other action") << 200 << R"({"success":true,"action":"checkout","data":{}})" << "<none>" << qint64(0);
        QTest::newRow("refused") << 200 << R"({"success":false,"action":"preview","data":{}})" << "<none>" << qint64(0);
        QTest::newRow("no data") << 200 << R"({"success":true,"action":"preview"})" << "<none>" << qint64(0);
        QTest::newRow("status 500") << 500 << R"({"success":true,"action":"preview","data":{}})" << "<none>" << qint64(0);
    }
    void previewAnswers()
    {
        QFETCH(int, status);
        QFETCH(QString, reply);
        QFETCH(QString, newPlan);
        QFETCH(qint64, proration);
        script("/functions/v1/stripe-checkout", status, reply);
        const auto preview = await(CloudRepository::previewPlanChange(QStringLiteral("annual")));
        QCOMPARE(preview ? preview->newPlan : QStringLiteral("<none>"), newPlan);
        if (preview)
            QCOMPARE(preview->prorationCents, proration);
    }

    void confirmAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        const QString failed = QStringLiteral("플랜 변경 요청을 처리하지 못했습니다.");
        QTest::newRow("switched") << 200 << R"({"success":true,"action":"switched","message":"변경되었습니다."})" << true
                                  << "변경되었습니다.";
        QTest::newRow("success, other action") << 200 << R"({"success":true,"action":"preview","message":"확인 필요"})" << false
                                               << "확인 필요";
        QTest::newRow("refused without message") << 200 << R"({"success":false})" << false << "";
        QTest::newRow("409 with a message") << 409 << R"({"success":false,"message":"결제 금액이 변경되었습니다."})" << false
                                            << "결제 금액이 변경되었습니다.";
        QTest::newRow("409 with an empty message") << 409 << R"({"message":""})" << false << failed;
        QTest::newRow("409 without a message") << 409 << R"({"error":"stale_proration"})" << false << failed;
        QTest::newRow("500 with text") << 500 << "internal error" << false << failed;
    }
    void confirmAnswers()
    {
        QFETCH(int, status);
        QFETCH(QString, reply);
        QFETCH(bool, success);
        QFETCH(QString, message);
        script("/functions/v1/stripe-checkout", status, reply);
        QCOMPARE(await(CloudRepository::confirmPlanChange(QStringLiteral("annual"), 100)), (PlanChangeResult{success, message}));
    }

    void cancelAndResumeAnswers_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("action");
        const QString failed = QStringLiteral("요청을 처리하지 못했습니다.");
        QTest::newRow("cancel") << "stripe-cancel" << 200 << R"({"success":true,"action":"cancel_scheduled","message":"해지 예약"})"
                                << true << "해지 예약" << "cancel_scheduled";
        QTest::newRow("cancel refused") << "stripe-cancel" << 200 << R"({"success":false,"message":"이용 중인 맴버쉽이 없습니다."})"
                                        << false << "이용 중인 맴버쉽이 없습니다." << "";
        QTest::newRow("cancel 500") << "stripe-cancel" << 500 << R"({"message":"x"})" << false << failed << "";
        QTest::newRow("resume") << "stripe-resume" << 200 << R"({"success":true,"action":"resumed","message":"갱신"})" << true
                                << "갱신" << "resumed";
        QTest::newRow("resume 403") << "stripe-resume" << 403 << R"({"success":false,"message":"x","action":"y"})" << false
                                    << failed << "";
    }
    void cancelAndResumeAnswers()
    {
        QFETCH(QString, function);
        QFETCH(int, status);
        QFETCH(QString, reply);
        QFETCH(bool, success);
        QFETCH(QString, message);
        QFETCH(QString, action);
        script("/functions/v1/" + function.toStdString(), status, reply);
        const MembershipActionResult result = function == "stripe-cancel" ? await(CloudRepository::cancelMembership())
                                                                          : await(CloudRepository::resumeMembership());
        QCOMPARE(result, (MembershipActionResult{success, message, action}));
    }

    // Runs last: it leaves the client with a session that the stub then ends.
    void aFailedGuardIsRaisedEvenWhereFailuresAreCaught()
    {
        auto &auth = BackendService::supabaseClient().auth();
        stub->reply("POST", "/auth/v1/token",
                    {200, R"({"access_token":"at-old","token_type":"bearer","expires_in":3600,"expires_at":1000,)"
                          R"("refresh_token":"rt-old","user":{"id":"u1","email":"kim@example.com"}})"});
        await(auth.signInWithPassword(QStringLiteral("kim@example.com"), QStringLiteral("pw")));
        QVERIFY(auth.currentSession());
        stub->reply("POST", "/auth/v1/token", {400, R"({"code":400,"error_code":"refresh_token_not_found","msg":"Invalid Refresh Token"})"});
        script("/functions/v1/sync-membership", 200, R"({"success":true})");

        const size_t before = stub->requests().size();
        QVERIFY_THROWS_EXCEPTION(supabase::AuthException, await(CloudRepository::syncMembership()));
        QVERIFY_THROWS_EXCEPTION(supabase::AuthException, await(CloudRepository::cancelMembership()));
        QVERIFY_THROWS_EXCEPTION(supabase::AuthException, await(CloudRepository::previewPlanChange(QStringLiteral("annual"))));
        QVERIFY_THROWS_EXCEPTION(supabase::AuthException, await(CloudRepository::listRecordings()));
        for (size_t i = before; i < stub->requests().size(); ++i)
            QCOMPARE(stub->requests()[i].path, std::string("/auth/v1/token"));

        await(auth.signOut());
    }
};

QTEST_MAIN(RepositoryWireTest)
#include "test_repository_wire.moc"
