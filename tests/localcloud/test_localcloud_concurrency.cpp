// Requests that arrive at the same moment: refreshes of one session, sign-ups of one address,
// requests for and guesses of one reset code, share links made while their recordings go,
// confirmation links of one address followed together.

#include <algorithm>
#include <set>

#include "cloud_test_util.h"
#include "raw_connections.h"

class TestLocalCloudConcurrency : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(cloud.start(), qPrintable(cloud.errorString()));
    }

    // The app's workspace starts several loads at once; when the access token has expired,
    // each may refresh with the same token.
    void fiftyRefreshPairsAtOnceKeepEverySession()
    {
        constexpr int kSessions = 50;
        const PendingRequest signIn{"POST", "/auth/v1/token?grant_type=password",
                                    dump({{"email", "demo@corvanta.test"}, {"password", "corvanta-demo"}}),
                                    clientHeaders(cloud)};
        std::vector<Json> sessions;
        for (const auto &reply : sendAtOnce(cloud, std::vector<PendingRequest>(kSessions, signIn))) {
            QCOMPARE(reply.status, 200);
            sessions.push_back(bodyJson(reply));
        }

        std::vector<PendingRequest> refreshes;
        for (const Json &session : sessions)
            for (int twice = 0; twice < 2; ++twice)
                refreshes.push_back({"POST", "/auth/v1/token?grant_type=refresh_token",
                                     dump({{"refresh_token", session["refresh_token"]}}), clientHeaders(cloud)});
        const auto refreshed = sendAtOnce(cloud, refreshes);

        for (int i = 0; i < kSessions; ++i) {
            const auto &first = refreshed[2 * i], &second = refreshed[2 * i + 1];
            QVERIFY2(first.status == 200 && second.status == 200,
                     (first.status == 200 ? second.body : first.body).constData());
            const Json a = bodyJson(first), b = bodyJson(second);
            JCOMPARE(a["refresh_token"], b["refresh_token"]);
            const Json sessionId = claimsOf(tokenOf(sessions[i]))["session_id"];
            JCOMPARE(claimsOf(tokenOf(a))["session_id"], sessionId);
            JCOMPARE(claimsOf(tokenOf(b))["session_id"], sessionId);
            // The session lives on: both answers' access tokens work, and its token refreshes again.
            QCOMPARE(cloud.request("GET", "/auth/v1/user", {}, clientHeaders(cloud, tokenOf(a))).status, 200);
            QCOMPARE(cloud.request("GET", "/auth/v1/user", {}, clientHeaders(cloud, tokenOf(b))).status, 200);
            QCOMPARE(cloud.request("POST", "/auth/v1/token?grant_type=refresh_token",
                                   dump({{"refresh_token", a["refresh_token"]}}), clientHeaders(cloud))
                         .status,
                     200);
        }
    }

    void signUpsOfOneAddressAtOnceMakeOneAccountAndOneMail()
    {
        constexpr int kSignUps = 12;
        std::vector<PendingRequest> signUps;
        for (int i = 0; i < kSignUps; ++i)
            signUps.push_back({"POST", "/auth/v1/signup",
                               dump({{"email", "twice@corvanta.test"}, {"password", "twice-pass" + std::to_string(i) + "!"}}),
                               clientHeaders(cloud)});
        int mailed = 0;
        for (const auto &reply : sendAtOnce(cloud, signUps)) {
            // One sign-up creates the account and mails its link; the others come too soon
            // after that mail for one of their own.
            if (reply.status == 200) {
                ++mailed;
                continue;
            }
            QCOMPARE(reply.status, 429);
            JCOMPARE(bodyJson(reply)["error_code"], "over_email_send_rate_limit");
        }
        QCOMPARE(mailed, 1);
        const Json mails = Json::parse(cloud.outboxFor("twice@corvanta.test").toStdString());
        QCOMPARE(mails.size(), 1u);

        // Once confirmed, every further sign-up is refused as registered.
        const std::string link = mails.back()["link"];
        cloud.request("GET", QString::fromStdString(link.substr(cloud.baseUrl().size())));
        for (const auto &reply : sendAtOnce(cloud, signUps)) {
            QCOMPARE(reply.status, 422);
            JCOMPARE(bodyJson(reply)["error_code"], "user_already_exists");
        }
    }

    // Ten thousand of these once left ten thousand mails.
    void resetCodeRequestsAtOnceSendOneMail()
    {
        const std::string email = "flooded@corvanta.test";
        confirmedUserToken(cloud, email, "flooded-pass1!");
        const std::vector<PendingRequest> requests(
            50, {"POST", "/functions/v1/password-reset-code", dump({{"action", "request"}, {"email", email}}),
                 clientHeaders(cloud)});
        int sent = 0;
        for (const auto &reply : sendAtOnce(cloud, requests)) {
            QCOMPARE(reply.status, 200);
            sent += bodyJson(reply)["success"] == true;
        }
        QCOMPARE(sent, 1);
        int codes = 0;
        for (const auto &mail : Json::parse(cloud.outboxFor(QString::fromStdString(email)).toStdString()))
            codes += mail["kind"] == "password_reset_code";
        QCOMPARE(codes, 1);
    }

    void resetCodeGuessesAtOnceAreAllCounted()
    {
        const std::string email = "demo@corvanta.test";
        QCOMPARE(function(cloud, "password-reset-code", {{"action", "request"}, {"email", email}}).status, 200);
        const std::string code = Json::parse(cloud.outboxFor(QString::fromStdString(email)).toStdString()).back()["code"];
        std::vector<PendingRequest> guesses;
        for (int i = 0; i < 30; ++i) {
            const std::string guess = std::to_string(100000 + i) == code ? "999999" : std::to_string(100000 + i);
            guesses.push_back({"POST", "/functions/v1/password-reset-code",
                               dump({{"action", "verify"}, {"email", email}, {"code", guess}}), clientHeaders(cloud)});
        }
        int compared = 0;
        for (const auto &reply : sendAtOnce(cloud, guesses)) {
            QCOMPARE(reply.status, 200);
            JCOMPARE(bodyJson(reply)["success"], false);
            if (bodyJson(reply)["message"] == "인증번호가 올바르지 않습니다.")
                ++compared;
        }
        // Four wrong tries are answered as such; the fifth ends the code.
        QCOMPARE(compared, 4);
        const Json late = bodyJson(function(cloud, "password-reset-code", {{"action", "verify"}, {"email", email}, {"code", code}}));
        JCOMPARE(late["success"], false);
    }

    // Each sign-up's link confirms its own sign-up: several of them followed at once confirm
    // the account once, and only the password of the link that did signs in.
    void linksOfOneAddressFollowedAtOnceConfirmItOnce()
    {
        LocalCloudProcess mailing({"--seed-demo", "none", "--mail-interval", "0"});
        QVERIFY2(mailing.start(), qPrintable(mailing.errorString()));
        const std::string email = "both-links@corvanta.test";
        std::vector<std::string> passwords;
        for (int i = 0; i < 8; ++i)
            passwords.push_back("sign-up-" + std::to_string(i) + "-pass1!");
        for (const std::string &password : passwords)
            QCOMPARE(mailing.request("POST", "/auth/v1/signup", dump({{"email", email}, {"password", password}}),
                                     clientHeaders(mailing))
                         .status,
                     200);
        const Json mails = Json::parse(mailing.outboxFor(QString::fromStdString(email)).toStdString());
        QCOMPARE(mails.size(), passwords.size());

        std::vector<std::unique_ptr<RawConnection>> followers;
        std::vector<QByteArray> requests;
        for (const Json &mail : mails) {
            followers.push_back(std::make_unique<RawConnection>(mailing.port()));
            QVERIFY(followers.back()->connected());
            const std::string target = mail["link"].get<std::string>().substr(mailing.baseUrl().size());
            requests.push_back("GET " + QByteArray::fromStdString(target) + " HTTP/1.1\r\nHost: 127.0.0.1:"
                               + QByteArray::number(mailing.port()) + "\r\n\r\n");
        }
        for (std::size_t i = 0; i < followers.size(); ++i)
            QVERIFY(followers[i]->send(requests[i]));
        const auto answers = awaitAnswers(followers, 20000);
        std::vector<std::size_t> confirmed;
        for (std::size_t i = 0; i < answers.size(); ++i) {
            QVERIFY(answers[i].startsWith("HTTP/1.1 303"));
            if (answers[i].contains("#access_token="))
                confirmed.push_back(i);
            else
                QVERIFY(answers[i].contains("error_code=otp_expired"));
        }
        QCOMPARE(confirmed.size(), 1u);
        for (std::size_t i = 0; i < passwords.size(); ++i)
            QCOMPARE(passwordGrant(mailing, email, passwords[i]).status, i == confirmed.front() ? 200 : 400);
    }

    // Deleting a recording revokes its links: a link made at the same moment comes wholly
    // before the deletion (and is revoked with the others) or finds the recording gone.
    void shareLinksMadeWhileTheirRecordingsAreDeletedEndWithThem()
    {
        constexpr int kRounds = 3, kRecordings = 100;
        const std::string email = "racer@corvanta.test";
        const QByteArray token = confirmedUserToken(cloud, email, "racer-pass1!");
        const auto action = [&](const Json &body) {
            return PendingRequest{"POST", "/functions/v1/cloud-recording-upload", dump(body), clientHeaders(cloud, token)};
        };
        for (int round = 0; round < kRounds; ++round) {
            QCOMPARE(cloud.control("seed-recordings", dump({{"email", email}, {"count", kRecordings}})).status, 200);
            const Json recordings = bodyJson(cloud.request("GET", "/rest/v1/cloud_recording_objects?select=id&status=eq.active",
                                                           {}, clientHeaders(cloud, token)));
            QCOMPARE(recordings.size(), std::size_t(kRecordings));
            std::vector<PendingRequest> requests;
            for (const Json &recording : recordings) {
                requests.push_back(action({{"action", "create_share_link"}, {"sourceType", "recording"},
                                           {"sourceId", recording["id"]}, {"shareScope", "full"}, {"expiresAt", nullptr}}));
                requests.push_back(action({{"action", "delete_recording"}, {"recordingId", recording["id"]}}));
            }
            for (const auto &reply : sendAtOnce(cloud, requests))
                QCOMPARE(reply.status, 200);
        }

        const Json listed = bodyJson(cloud.request("POST", "/functions/v1/cloud-recording-upload",
                                                   dump({{"action", "list_share_links"}}), clientHeaders(cloud, token)));
        const Json &links = listed["data"]["links"];
        QVERIFY(!links.empty());
        const auto active = std::count_if(links.begin(), links.end(), [](const Json &link) { return link["status"] != "revoked"; });
        QCOMPARE(active, 0);
    }

private:
    LocalCloudProcess cloud{{"--seed-demo", "none"}};
};

QTEST_GUILESS_MAIN(TestLocalCloudConcurrency)
#include "test_localcloud_concurrency.moc"
