// The public page of a share link: what each scope shows for recordings and AI notes,
// escaping of user text, and the refusals of expired, revoked and unknown links.

#include <QRegularExpression>

#include <memory>

#include "demo_fixture.h"

namespace {

const char *kRecording = "b1111111-1111-4111-8111-111111111111";
const char *kVoiceOnly = "b2222222-2222-4222-8222-222222222222";
const char *kLaterDeleted = "b3333333-3333-4333-8333-333333333333";
const char *kRecorderNamed = "b4444444-4444-4444-8444-444444444444";
const char *kSharedThenDeleted = "b5555555-5555-4555-8555-555555555555";
const char *kNote = "c1111111-1111-4111-8111-111111111111";
const char *kNoteOfDeleted = "c2222222-2222-4222-8222-222222222222";
const char *kNoteWithoutMap = "c3333333-3333-4333-8333-333333333333";
const char *kNoteThenDeleted = "c4444444-4444-4444-8444-444444444444";
const QByteArray kPng("\x89PNG\r\n\x1a\nmindmap", 15);

// Sentences that appear in exactly one part of what is shared.
const QByteArray kSummaryLine = "요약 전용 문장입니다.";
const QByteArray kTranscriptLine = "전사 전용 문장입니다.";
const QByteArray kNoteSummaryLine = "노트 요약 문장입니다.";
const QByteArray kNoteDecisionLine = "노트 결정입니다.";
const QByteArray kNoteBranch = "노트 가지";

// A note whose stored content has no mind map: themes, bulleted decisions, three recordings.
template <class SeededNote>
Json noteWithoutMap(const SeededNote &seededNote)
{
    Json note = seededNote(kNoteWithoutMap, kRecording,
                           {{"title", "지도 없는 노트"},
                            {"summary", "요약"},
                            {"themes", Json::array({"주제1", "주제2", " ", "주제3", "주제4", "주제5"})},
                            {"decisions", "- 첫 결정\n- 둘째 결정 · 셋째 결정\n\n"}});
    note["sourceRecordingIds"] = Json::array({kVoiceOnly, kRecording, kRecorderNamed});
    note["sourceCount"] = 3;
    return note;
}

Json demoFolder()
{
    Json withResult = demoAiResult(
        transcriptOf({{"화자 <1>", "<script>alert('x')</script> 출시 일정은 금요일입니다."}, {"화자 2", kTranscriptLine.toStdString()}}),
        summaryOf({{"요약 & 정리", kSummaryLine.toStdString()}}));
    withResult["mindmapImagePath"] = "mindmaps/r1.png";
    withResult["hasMindmap"] = true;
    const Json note = {{"title", "노트 <i>제목</i>"},
                       {"summary", kNoteSummaryLine.toStdString()},
                       {"themes", Json::array({"노트 주제"})},
                       {"decisions", "- " + kNoteDecisionLine.toStdString()},
                       {"mindmap",
                        {{"center", "노트 중심"}, {"branches", Json::array({{{"title", kNoteBranch.toStdString()}, {"items", Json::array({"노트 항목"})}}})}}}};
    const auto seededNote = [](const char *id, const char *source, const Json &content) {
        return Json{{"id", id}, {"mode", "meeting"}, {"period", "week"}, {"sourceRecordingIds", Json::array({source})},
                    {"sourceCount", 1}, {"createdDaysAgo", 1}, {"createdTime", "12:00"}, {"note", content}};
    };
    const auto seededLink = [](const char *id, const char *slug, const char *status, int daysAgo, const Json &hours) {
        return Json{{"id", id}, {"sourceType", "recording"}, {"sourceId", kRecording}, {"title", "주간 회의.wav"},
                    {"shareScope", "full"}, {"slug", slug}, {"status", status}, {"createdDaysAgo", daysAgo},
                    {"createdTime", "09:00"}, {"expiresAfterHours", hours}};
    };
    return {
        {"format", 1},
        {"recordings",
         Json::array({demoRecording(kRecording, "주간 회의.wav", 2, withResult), demoRecording(kVoiceOnly, "음성 메모.wav", 1, nullptr),
                      demoRecording(kLaterDeleted, "곧 지울 녹음.wav", 1,
                                    demoAiResult(transcriptOf({{"화자 1", "지워질 녹음의 문장입니다."}}), Json::array())),
                      demoRecording(kRecorderNamed, "20250301093015.wav", 3, nullptr),
                      demoRecording(kSharedThenDeleted, "공유 후 지울 녹음.wav", 1, withResult)})},
        {"aiNotes", Json::array({seededNote(kNote, kRecording, note),
                                 seededNote(kNoteOfDeleted, kLaterDeleted, {{"title", "지울 녹음 노트"}, {"summary", "요약"}}),
                                 noteWithoutMap(seededNote),
                                 seededNote(kNoteThenDeleted, kRecording, {{"title", "공유 후 지울 노트"}, {"summary", "요약"}})})},
        {"shareLinks", Json::array({seededLink("d1111111-1111-4111-8111-111111111111", "seeded-expired", "active", 3, 24),
                                    seededLink("d2222222-2222-4222-8222-222222222222", "seeded-revoked", "revoked", 1, nullptr)})},
    };
}

} // namespace

class TestLocalCloudSharePages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(demo.write(demoFolder()));
        QVERIFY(QDir(demo.path()).mkpath("mindmaps"));
        QVERIFY(demo.writeFile("mindmaps/r1.png", kPng));
        cloud = std::make_unique<LocalCloudProcess>(QStringList{"--seed-demo", demo.path()});
        QVERIFY2(cloud->start(), qPrintable(cloud->errorString()));
        token = tokenOf(demoSession(*cloud));
    }

    void pageShowsWhatTheScopeNames_data()
    {
        QTest::addColumn<QString>("sourceType");
        QTest::addColumn<QString>("sourceId");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QByteArrayList>("shown");
        QTest::addColumn<QByteArrayList>("hidden");
        const QByteArray audio = "<audio";
        const QByteArray image = "data:image/png;base64," + kPng.toBase64();

        QTest::newRow("recording, summary") << "recording" << kRecording << "summary" << QByteArrayList{kSummaryLine}
                                            << QByteArrayList{kTranscriptLine, audio, image};
        QTest::newRow("recording, transcript_summary") << "recording" << kRecording << "transcript_summary"
                                                       << QByteArrayList{kSummaryLine, kTranscriptLine}
                                                       << QByteArrayList{audio, image};
        QTest::newRow("recording, full") << "recording" << kRecording << "full"
                                         << QByteArrayList{kSummaryLine, kTranscriptLine, audio, image} << QByteArrayList{};
        QTest::newRow("voice-only recording, full") << "recording" << kVoiceOnly << "full"
                                                    << QByteArrayList{audio, "AI 결과가 아직 없습니다."} << QByteArrayList{};
        QTest::newRow("note, summary") << "ai_note" << kNote << "summary"
                                       << QByteArrayList{kNoteSummaryLine, kNoteDecisionLine, "노트 주제"}
                                       << QByteArrayList{kTranscriptLine, kNoteBranch, audio};
        QTest::newRow("note, transcript_summary") << "ai_note" << kNote << "transcript_summary"
                                                  << QByteArrayList{kNoteSummaryLine, kNoteDecisionLine, kTranscriptLine}
                                                  << QByteArrayList{kNoteBranch, audio};
        QTest::newRow("note, full") << "ai_note" << kNote << "full"
                                    << QByteArrayList{kNoteSummaryLine, kNoteDecisionLine, kTranscriptLine, kNoteBranch}
                                    << QByteArrayList{audio};
    }

    void pageShowsWhatTheScopeNames()
    {
        QFETCH(QString, sourceType);
        QFETCH(QString, sourceId);
        QFETCH(QString, scope);
        QFETCH(QByteArrayList, shown);
        QFETCH(QByteArrayList, hidden);

        const Json link = createLink(sourceType.toStdString(), sourceId.toStdString(), scope.toStdString());
        const auto page = pageOf(link);
        QCOMPARE(page.status, 200);
        QVERIFY(page.header("Content-Type").startsWith("text/html"));
        // Revocation and expiry must show at once, so nobody may keep a copy.
        QCOMPARE(page.header("Cache-Control"), QByteArray("no-store"));
        for (const QByteArray &part : shown)
            QVERIFY2(page.body.contains(part), part.constData());
        for (const QByteArray &part : hidden)
            QVERIFY2(!page.body.contains(part), part.constData());
    }

    void pageAudioPlays()
    {
        const auto page = pageOf(createLink("recording", kRecording, "full"));
        const auto match = QRegularExpression("<audio[^>]* src=\"([^\"]+)\"").match(QString::fromUtf8(page.body));
        QVERIFY(match.hasMatch());
        const QString url = match.captured(1).replace("&amp;", "&");
        QVERIFY(url.startsWith(cloud->baseUrl()));
        const auto audio = cloud->request("GET", url.mid(cloud->baseUrl().size()));
        QCOMPARE(audio.status, 200);
        QCOMPARE(audio.header("Content-Type"), QByteArray("audio/wav"));
        QCOMPARE(audio.body, wavBytes(16000));
    }

    void userTextIsEscaped()
    {
        const auto recordingPage = pageOf(createLink("recording", kRecording, "full", "<img src=x onerror=alert(1)>.wav"));
        QCOMPARE(recordingPage.status, 200);
        for (const QByteArray &raw : {QByteArray("<script>"), QByteArray("<img src=x"), QByteArray("화자 <1>")})
            QVERIFY2(!recordingPage.body.contains(raw), raw.constData());
        QVERIFY(recordingPage.body.contains("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"));
        QVERIFY(recordingPage.body.contains("<h1>&lt;img src=x onerror=alert(1)&gt;</h1>"));   // extension dropped
        QVERIFY(recordingPage.body.contains("요약 &amp; 정리"));

        // An empty title takes the note's own, escaped like the rest.
        const auto notePage = pageOf(createLink("ai_note", kNote, "summary", ""));
        QVERIFY(!notePage.body.contains("<i>"));
        QVERIFY(notePage.body.contains("<h1>노트 &lt;i&gt;제목&lt;/i&gt;</h1>"));
    }

    void linksThatNoLongerWorkAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("heading");
        QTest::newRow("expired") << "/s/seeded-expired" << 410 << QByteArray("만료된 링크입니다");
        QTest::newRow("revoked") << "/s/seeded-revoked" << 410 << QByteArray("공유가 중지된 링크입니다");
        QTest::newRow("unknown") << "/s/no-such-link" << 404 << QByteArray("링크를 찾을 수 없습니다");
    }

    void linksThatNoLongerWorkAreRefused()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, heading);
        const auto page = cloud->request("GET", path);
        QCOMPARE(page.status, status);
        QVERIFY(page.body.contains("<h1>" + heading + "</h1>"));
        QVERIFY(!page.body.contains(kSummaryLine));
        QVERIFY(!page.body.contains(kTranscriptLine));
    }

    void revokedThenResharedGivesANewWorkingAddress_data()
    {
        QTest::addColumn<QString>("sourceType");
        QTest::addColumn<QString>("sourceId");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("recording") << "recording" << kRecording << kSummaryLine;
        QTest::newRow("note") << "ai_note" << kNote << kNoteSummaryLine;
    }

    void revokedThenResharedGivesANewWorkingAddress()
    {
        QFETCH(QString, sourceType);
        QFETCH(QString, sourceId);
        QFETCH(QByteArray, content);
        const Json first = createLink(sourceType.toStdString(), sourceId.toStdString(), "summary");
        QCOMPARE(upload({{"action", "revoke_share_link"}, {"linkId", first["id"]}})["success"].get<bool>(), true);
        const auto revoked = pageOf(first);
        QCOMPARE(revoked.status, 410);
        QVERIFY(!revoked.body.contains(content));

        // Sharing again is a new link for the same item, seven days long.
        const Json again = createLink(sourceType.toStdString(), sourceId.toStdString(), "summary", "t", isoIn(7 * 86400));
        QVERIFY(again["shareUrl"] != first["shareUrl"]);
        const auto page = pageOf(again);
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains(content));
        QCOMPARE(pageOf(first).status, 410);

        // Deleting a link takes its address away altogether.
        QCOMPARE(upload({{"action", "delete_share_link"}, {"linkId", again["id"]}})["success"].get<bool>(), true);
        QCOMPARE(pageOf(again).status, 404);
    }

    void noteTranscriptsLeaveWithTheirRecording()
    {
        const Json link = createLink("ai_note", kNoteOfDeleted, "transcript_summary");
        QVERIFY(pageOf(link).body.contains("지워질 녹음의 문장입니다."));
        QCOMPARE(upload({{"action", "delete_recording"}, {"recordingId", kLaterDeleted}})["success"].get<bool>(), true);
        const auto page = pageOf(link);
        QCOMPARE(page.status, 200);
        QVERIFY(!page.body.contains("지워질 녹음의 문장입니다."));
    }

    // The deleted item is gone for everyone; its owner never stopped the link.
    void linksToDeletedItemsLeadNowhere_data()
    {
        QTest::addColumn<QString>("sourceType");
        QTest::addColumn<QString>("sourceId");
        QTest::addColumn<QByteArray>("deletion");
        QTest::newRow("recording") << "recording" << kSharedThenDeleted
                                   << dump({{"action", "delete_recording"}, {"recordingId", kSharedThenDeleted}});
        QTest::newRow("note") << "ai_note" << kNoteThenDeleted
                              << dump({{"action", "delete_ai_note"}, {"noteId", kNoteThenDeleted}});
    }

    void linksToDeletedItemsLeadNowhere()
    {
        QFETCH(QString, sourceType);
        QFETCH(QString, sourceId);
        QFETCH(QByteArray, deletion);
        const Json link = createLink(sourceType.toStdString(), sourceId.toStdString(), "full");
        QCOMPARE(pageOf(link).status, 200);
        QCOMPARE(upload(Json::parse(deletion.toStdString()))["success"].get<bool>(), true);
        const auto page = pageOf(link);
        QCOMPARE(page.status, 404);
        QVERIFY(page.body.contains("<h1>링크를 찾을 수 없습니다</h1>"));
        QVERIFY(!page.body.contains("공유를 중지했습니다"));
    }

    // The app draws a mind map for a note that has none stored; the page shows the same.
    void aNoteWithoutItsOwnMindMapShowsTheOneTheAppDraws()
    {
        const QByteArray expected = "<h2>마인드맵</h2><p><b>지도 없는 노트</b></p><ul>"
                                    "<li>반복 주제<ul><li>주제1</li><li>주제2</li><li>주제3</li><li>주제4</li></ul></li>"
                                    "<li>결정사항<ul><li>첫 결정</li><li>둘째 결정</li><li>셋째 결정</li></ul></li>"
                                    "<li>관련 녹음<ul><li>2025.03.01 09:30</li><li>주간 회의</li><li>음성 메모</li></ul></li>"
                                    "</ul>";
        const auto full = pageOf(createLink("ai_note", kNoteWithoutMap, "full"));
        QCOMPARE(full.status, 200);
        QVERIFY2(full.body.contains(expected), full.body.constData());
        QVERIFY(!pageOf(createLink("ai_note", kNoteWithoutMap, "transcript_summary")).body.contains("<h2>마인드맵</h2>"));
    }

private:
    static std::string isoIn(qint64 seconds)
    {
        return QDateTime::currentDateTimeUtc().addSecs(seconds).toString(Qt::ISODateWithMs).toStdString();
    }

    Json upload(const Json &body)
    {
        return bodyJson(function(*cloud, "cloud-recording-upload", body, token));
    }

    Json createLink(const std::string &type, const std::string &id, const std::string &scope, const std::string &title = "제목",
                    const Json &expiresAt = nullptr)
    {
        const Json reply = upload({{"action", "create_share_link"}, {"sourceType", type}, {"sourceId", id}, {"title", title},
                                   {"shareScope", scope}, {"expiresAt", expiresAt}});
        if (reply["success"] != true)
            qFatal("create_share_link failed: %s", reply.dump().c_str());
        return reply["data"];
    }

    LocalCloudProcess::Reply pageOf(const Json &link)
    {
        return cloud->request("GET", QString::fromStdString(link["shareUrl"].get<std::string>()).mid(cloud->baseUrl().size()));
    }

    DemoFolder demo;
    std::unique_ptr<LocalCloudProcess> cloud;
    QByteArray token;
};

QTEST_GUILESS_MAIN(TestLocalCloudSharePages)
#include "test_localcloud_share_pages.moc"
