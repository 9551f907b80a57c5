// AI note generation: a note written from the chosen recordings for the period and mode,
// the free note allowance, and ids that are not the caller's.

#include <QDateTime>

#include <memory>

#include "demo_fixture.h"

namespace {

const std::string kDemo = "demo@corvanta.test";
const char *kMeeting = "a1111111-1111-4111-8111-111111111111";
const char *kInterview = "a2222222-2222-4222-8222-222222222222";
const char *kMemo = "a3333333-3333-4333-8333-333333333333";
const char *kProcessing = "a4444444-4444-4444-8444-444444444444";
const char *kNoResult = "a5555555-5555-4555-8555-555555555555";
const char *kDeleted = "a6666666-6666-4666-8666-666666666666";

Json demoFolder()
{
    // A meeting whose summary names its decisions and tasks; an interview with a transcript
    // only; a memo; and recordings a note cannot draw on.
    const Json meeting = demoAiResult(
        transcriptOf({{"화자 1", "안녕하세요. 주간 회의를 시작하겠습니다."},
                      {"화자 2", "출시 일정은 다음 주 금요일로 결정했습니다."},
                      {"화자 1", "품질 점검은 얼마나 남았나요?"},
                      {"화자 2", "테스트 보고서는 수요일까지 보내야 합니다."}}),
        summaryOf({{"결정 사항", "출시 일정은 금요일로 확정했습니다."}, {"할 일", "수요일까지 테스트 보고서를 공유합니다."}}));
    const Json interview = demoAiResult(
        transcriptOf({{"화자 1", "화면 전환이 느려서 불편합니다."},
                      {"화자 2", "출시 일정도 궁금합니다. 검색 기능을 원합니다."}}),
        Json::array());
    const Json memo = demoAiResult(transcriptOf({{"화자 1", "출시 전에 검색 기능을 준비해야 합니다."}}), Json::array());
    return {{"format", 1},
            {"recordings",
             Json::array({demoRecording(kMeeting, "주간 회의.wav", 3, meeting),
                          demoRecording(kInterview, "고객 인터뷰.wav", 2, interview),
                          demoRecording(kMemo, "아이디어 메모.wav", 1, memo),
                          demoRecording(kProcessing, "면담.wav", 1, demoAiResult(Json::array(), Json::array(), "processing")),
                          demoRecording(kNoResult, "통화.wav", 1, nullptr),
                          demoRecording(kDeleted, "지운 녹음.wav", 1, memo)})},
            {"aiNotes", Json::array()},
            {"shareLinks", Json::array()}};
}

Json generateBody(const Json &ids, const std::string &period, const std::string &mode)
{
    return {{"action", "generate_ai_note"}, {"recordingIds", ids}, {"period", period}, {"mode", mode}};
}

bool containsText(const Json &text, const std::string &part)
{
    return text.get<std::string>().find(part) != std::string::npos;
}

} // namespace

class TestLocalCloudNotes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(demo.write(demoFolder()));
        cloud = std::make_unique<LocalCloudProcess>(QStringList{"--seed-demo", demo.path()});
        QVERIFY2(cloud->start(), qPrintable(cloud->errorString()));
        demoToken = tokenOf(demoSession(*cloud));
        strangerToken = confirmedUserToken(*cloud, "note-stranger@corvanta.test", "stranger-pass1!");
        QCOMPARE(upload({{"action", "delete_recording"}, {"recordingId", kDeleted}})["success"].get<bool>(), true);
    }

    void init()
    {
        setUsage({{"freeNoteTotalCount", 1000}, {"freeNoteUsedCount", 0}});
        setMembership({{"plan", "none"}, {"status", "inactive"}});
    }

    void cleanup()
    {
        for (const auto &note : notes())
            upload({{"action", "delete_ai_note"}, {"noteId", note["id"]}});
    }

    void noteFollowsTheModeAndPeriod_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("opening");      // first sentence of the summary
        QTest::addColumn<QString>("pointsBranch"); // first mind-map branch
        QTest::addColumn<QStringList>("listed");   // lines the decisions hold
        QTest::addColumn<QStringList>("unlisted"); // lines they must not hold

        QTest::newRow("digest") << "digest" << "month" << "이번 달 종합 정리" << "이번 달 녹음 3개를 종합 정리 관점에서 정리했습니다."
                                << "핵심 내용"
                                << QStringList{"출시 일정은 금요일로 확정했습니다.", "수요일까지 테스트 보고서를 공유합니다.",
                                               "출시 전에 검색 기능을 준비해야 합니다."}
                                << QStringList{"화면 전환이 느려서 불편합니다."};
        QTest::newRow("meeting") << "meeting" << "week" << "이번 주 회의록" << "이번 주 녹음 3개를 회의록 관점에서 정리했습니다."
                                 << "결정 사항" << QStringList{"출시 일정은 금요일로 확정했습니다."}
                                 << QStringList{"수요일까지 테스트 보고서를 공유합니다.", "화면 전환이 느려서 불편합니다."};
        QTest::newRow("customer") << "customer" << "today" << "오늘 고객 니즈" << "오늘 녹음 3개를 고객 니즈 관점에서 정리했습니다."
                                  << "고객 요청" << QStringList{"화면 전환이 느려서 불편합니다.", "검색 기능을 원합니다."}
                                  << QStringList{"출시 일정은 금요일로 확정했습니다."};
        QTest::newRow("tasks") << "tasks" << "custom" << "선택 기간 할 일"
                               << "선택한 기간의 녹음 3개를 할 일 추출 관점에서 정리했습니다." << "할 일"
                               << QStringList{"수요일까지 테스트 보고서를 공유합니다.", "출시 전에 검색 기능을 준비해야 합니다."}
                               << QStringList{"출시 일정은 금요일로 확정했습니다.", "화면 전환이 느려서 불편합니다."};
    }

    void noteFollowsTheModeAndPeriod()
    {
        QFETCH(QString, mode);
        QFETCH(QString, period);
        QFETCH(QString, title);
        QFETCH(QString, opening);
        QFETCH(QString, pointsBranch);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, unlisted);

        const Json reply = upload(generateBody(Json::array({kMeeting, kInterview, kMemo}), period.toStdString(), mode.toStdString()));
        QCOMPARE(reply["success"].get<bool>(), true);
        const Json &note = reply["data"]["note"];
        JCOMPARE(note["title"], title.toStdString());
        QVERIFY2(note["summary"].get<std::string>().rfind(opening.toStdString(), 0) == 0, note["summary"].dump().c_str());
        JCOMPARE(note["mindmap"]["center"], title.toStdString());
        JCOMPARE(note["mindmap"]["branches"][0]["title"], pointsBranch.toStdString());
        for (const QString &line : listed)
            QVERIFY2(containsText(note["decisions"], "- " + line.toStdString()), qPrintable(line));
        for (const QString &line : unlisted)
            QVERIFY2(!containsText(note["decisions"], line.toStdString()), qPrintable(line));
    }

    void noteIsWrittenFromWhatTheRecordingsSay()
    {
        const Json reply = upload(generateBody(Json::array({kMeeting, kInterview, kMemo}), "week", "digest"));
        const Json &note = reply["data"]["note"];
        QCOMPARE(keysOf(note), (std::vector<std::string>{"title", "summary", "themes", "decisions", "mindmap"}));

        // "출시" is said in all three recordings, "검색" in two.
        JCOMPARE(note["themes"][0], "출시");
        QVERIFY(std::find(note["themes"].begin(), note["themes"].end(), Json("검색")) != note["themes"].end());
        QVERIFY(note["summary"].get<std::string>().find("주요 주제는 출시, ") != std::string::npos);
        // Each recording's first statement: from the summary when it has one, else spoken.
        QVERIFY(containsText(note["summary"], "출시 일정은 금요일로 확정했습니다."));
        QVERIFY(containsText(note["summary"], "화면 전환이 느려서 불편합니다."));
        // Greetings and questions are not what a note reports.
        const std::string everything = note.dump();
        QVERIFY(everything.find("안녕하세요") == std::string::npos);
        QVERIFY(everything.find("남았나요") == std::string::npos);

        // Mind map as the application reads it: a centre and branches of a title and text items.
        const Json &branches = note["mindmap"]["branches"];
        QVERIFY(branches.size() >= 3 && branches.size() <= 5);
        for (const auto &branch : branches) {
            QVERIFY(branch["title"].is_string() && !branch["title"].get<std::string>().empty());
            QVERIFY(branch["items"].is_array() && branch["items"].size() <= 4);
            for (const auto &item : branch["items"])
                QVERIFY(item.is_string());
        }
        JCOMPARE(branches[1]["title"], "주요 주제");
        JCOMPARE(branches[2]["title"], "주간 회의");   // sources by name, without the extension

        // The same recordings, period and mode give the same note.
        JCOMPARE(upload(generateBody(Json::array({kMeeting, kInterview, kMemo}), "week", "digest"))["data"]["note"], note);
    }

    void modeWithNothingToListFallsBackToWhatEachRecordingSays()
    {
        const Json note = upload(generateBody(Json::array({kInterview}), "week", "meeting"))["data"]["note"];
        JCOMPARE(note["decisions"], "- 화면 전환이 느려서 불편합니다.");
        // No points of the mode: the map starts with the themes.
        JCOMPARE(note["mindmap"]["branches"][0]["title"], "주요 주제");
    }

    void storedNoteIsListedFirstWithItsSources()
    {
        const Json reply = upload(generateBody(Json::array({kMemo, kMeeting, kMemo}), "custom", "tasks"));
        QCOMPARE(reply["success"].get<bool>(), true);
        const Json listed = notes();
        QCOMPARE(listed.size(), 1u);
        JCOMPARE(listed[0]["id"], reply["data"]["noteId"]);
        JCOMPARE(listed[0]["mode"], "tasks");
        JCOMPARE(listed[0]["period"], "custom");
        // In the order sent (the application sends oldest first), each id once.
        JCOMPARE(listed[0]["sourceRecordingIds"], Json::array({kMemo, kMeeting}));
        JCOMPARE(listed[0]["sourceCount"], 2);
        JCOMPARE(listed[0]["note"], reply["data"]["note"]);
    }

    void idsANoteCannotDrawOnCreateNothing_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("asStranger");
        QTest::addColumn<QString>("message");
        QTest::newRow("another user's") << QStringList{kMeeting} << true << "녹음을 찾을 수 없습니다.";
        QTest::newRow("unknown") << QStringList{"no-such-recording"} << false << "녹음을 찾을 수 없습니다.";
        QTest::newRow("own with an unknown one") << QStringList{kMeeting, "no-such-recording"} << false
                                                 << "녹음을 찾을 수 없습니다.";
        QTest::newRow("deleted") << QStringList{kDeleted} << false << "녹음을 찾을 수 없습니다.";
        QTest::newRow("result still processing") << QStringList{kMeeting, kProcessing} << false
                                                 << "AI 결과가 있는 녹음만 선택할 수 있습니다.";
        QTest::newRow("no AI result") << QStringList{kNoResult} << false << "AI 결과가 있는 녹음만 선택할 수 있습니다.";
    }

    void idsANoteCannotDrawOnCreateNothing()
    {
        QFETCH(QStringList, ids);
        QFETCH(bool, asStranger);
        QFETCH(QString, message);
        setUsage({{"freeNoteTotalCount", 3}, {"freeNoteUsedCount", 1}});
        if (asStranger)
            cloud->control("usage", dump({{"email", "note-stranger@corvanta.test"}, {"freeNoteUsedCount", 0}}));
        Json idList = Json::array();
        for (const QString &id : ids)
            idList.push_back(id.toStdString());

        const QByteArray token = asStranger ? strangerToken : demoToken;
        const Json reply = upload(generateBody(idList, "month", "digest"), token);
        QCOMPARE(reply["success"].get<bool>(), false);
        JCOMPARE(reply["message"], message.toStdString());
        QVERIFY(!reply.contains("data"));
        QCOMPARE(notes(token).size(), 0u);
        JCOMPARE(usage(token)["freeNoteUsedCount"], asStranger ? 0 : 1);
    }

    void freeAllowanceIsSpentAndThenRefusedWithTheQuotaMessage()
    {
        setUsage({{"freeNoteTotalCount", 2}, {"freeNoteUsedCount", 1}});
        QCOMPARE(upload(generateBody(Json::array({kMeeting}), "month", "digest"))["success"].get<bool>(), true);
        JCOMPARE(usage()["freeNoteRemainingCount"], 0);

        const Json refused = upload(generateBody(Json::array({kMeeting}), "month", "digest"));
        QCOMPARE(refused["success"].get<bool>(), false);
        // The application shows its quota text for a message that mentions "횟수".
        QVERIFY(containsText(refused["message"], "횟수"));
        QCOMPARE(notes().size(), 1u);
        JCOMPARE(usage()["freeNoteUsedCount"], 2);
    }

    void membersAreNotCountedButTheirUseEndsTheRefundWindow()
    {
        setUsage({{"freeNoteTotalCount", 3}, {"freeNoteUsedCount", 3}});
        setMembership({{"plan", "monthly"}, {"status", "active"}, {"periodStartedAt", isoIn(-3600)},
                       {"periodEndsAt", isoIn(29 * 86400)}, {"refundUntil", isoIn(6 * 86400)},
                       {"hasUsageAfterPayment", false}});
        JCOMPARE(billing()["canRefund"], true);

        QCOMPARE(upload(generateBody(Json::array({kMeeting}), "month", "digest"))["success"].get<bool>(), true);
        JCOMPARE(usage()["freeNoteUsedCount"], 3);
        JCOMPARE(billing()["hasUsageAfterPayment"], true);
        JCOMPARE(billing()["canRefund"], false);
    }

private:
    static std::string isoIn(qint64 seconds)
    {
        return QDateTime::currentDateTimeUtc().addSecs(seconds).toString(Qt::ISODateWithMs).toStdString();
    }

    void setUsage(Json fields)
    {
        fields["email"] = kDemo;
        if (cloud->control("usage", dump(fields)).status != 200)
            qFatal("usage control failed");
    }

    void setMembership(Json fields)
    {
        fields["email"] = kDemo;
        if (cloud->control("membership", dump(fields)).status != 200)
            qFatal("membership control failed");
    }

    Json upload(const Json &body, const QByteArray &token = {})
    {
        return bodyJson(function(*cloud, "cloud-recording-upload", body, token.isEmpty() ? demoToken : token));
    }

    Json notes(const QByteArray &token = {})
    {
        return upload({{"action", "list_ai_notes"}}, token)["data"]["notes"];
    }

    Json usage(const QByteArray &token = {})
    {
        return bodyJson(rpc(*cloud, "get_my_ai_usage_status", Json::object(), token.isEmpty() ? demoToken : token))["data"];
    }

    Json billing()
    {
        return bodyJson(rpc(*cloud, "get_my_membership_billing_status", Json::object(), demoToken))["data"];
    }

    DemoFolder demo;
    std::unique_ptr<LocalCloudProcess> cloud;
    QByteArray demoToken;
    QByteArray strangerToken;
};

QTEST_GUILESS_MAIN(TestLocalCloudNotes)
#include "test_localcloud_notes.moc"
