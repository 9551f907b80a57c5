// What the operations send and how they read odd replies, against a scripted server where
// the local cloud cannot answer that way.

#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>
#include <vector>

#include "app_cloud.h"
#include "host/app_host.h"
#include "host/auth_session_call.h"
#include "await.h"
#include "cloud/backend_service.h"
#include "engine/platform_exception.h"
#include "failure_text.h"
#include "fake_host.h"
#include "stub_server.h"
#include "supabase/errors.h"

using namespace std::chrono_literals;
using supabase::AuthException;
using supabase::Json;

namespace {

// A session answer for the account "a@b.test" with the given user metadata.
std::string sessionAnswer(const Json &metadata = Json::object())
{
    const auto expiresAt = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch() + 1h)
                               .count();
    Json user = Json::object();
    user["id"] = "u1";
    user["email"] = "a@b.test";
    user["user_metadata"] = metadata;
    Json session = Json::object();
    session["access_token"] = "at";
    session["token_type"] = "bearer";
    session["expires_in"] = 3600;
    session["expires_at"] = expiresAt;
    session["refresh_token"] = "rt";
    session["user"] = user;
    return session.dump();
}

} // namespace

class TestAccountOpsStub : public QObject {
    Q_OBJECT

    // One server for the whole run: the client keeps the first address it was given.
    std::unique_ptr<StubServer> server;
    std::unique_ptr<FakeHost> host;
    std::size_t seenBefore = 0;

    supabase::Auth &auth() { return BackendService::supabaseClient().auth(); }

    // The requests of the running test function to the path.
    std::vector<StubServer::Request> requestsTo(const std::string &path) const
    {
        std::vector<StubServer::Request> found;
        const auto all = server->requests();
        for (std::size_t i = seenBefore; i < all.size(); ++i)
            if (all[i].path == path)
                found.push_back(all[i]);
        return found;
    }

    void signIn(const Json &metadata)
    {
        server->reply("POST", "/auth/v1/token", {200, sessionAnswer(metadata)});
        server->reply("POST", "/rest/v1/rpc/cancel_account_deletion", {200, "{}"});
        await(BackendService::signInWithEmail(QStringLiteral("a@b.test"), QStringLiteral("pw")));
        if (!auth().currentSession())
            qFatal("the scripted sign-in gave no session");
    }

private slots:
    void initTestCase()
    {
        server = std::make_unique<StubServer>();
        QVERIFY(useStubCloud(*server));
    }

    void init()
    {
        host = std::make_unique<FakeHost>();
        host->supportAnswer = FakeHost::Answer::Error;
        seenBefore = server->requests().size();
    }

    void cleanup()
    {
        if (auth().currentSession())
            await(auth().signOut());
        host.reset();
    }

    void signUpEndsASessionTheServiceHandsOut()
    {
        server->reply("POST", "/auth/v1/signup", {200, sessionAnswer()});
        QCOMPARE(await(BackendService::signUp(QStringLiteral(" a@b.test "), QStringLiteral(" pw "), false)),
                 ActionResult::succeeded());
        QVERIFY(!auth().currentSession());

        const auto signUps = requestsTo("/auth/v1/signup");
        QCOMPARE(signUps.size(), std::size_t(1));
        QCOMPARE(signUps[0].param("redirect_to"), std::string(CORVANTA_SITE_URL "/functions/v1/confirm-email"));
        const Json body = Json::parse(signUps[0].body);
        QVERIFY(body["email"] == Json("a@b.test"));
        QVERIFY(body["password"] == Json(" pw "));
        QVERIFY(body["data"] == (Json{{"marketing_opt_in", false}}));
        const auto logouts = requestsTo("/auth/v1/logout");
        QCOMPARE(logouts.size(), std::size_t(1));
        QCOMPARE(logouts[0].param("scope"), std::string("local"));
    }

    void profileSaveSendsOnlyWhatWasGiven_data()
    {
        QTest::addColumn<std::optional<QString>>("picture");
        QTest::addColumn<QByteArray>("rpcBody");
        QTest::addColumn<QByteArray>("metadata");
        const QByteArray kept = R"({"avatar_url":"old","theme":"dark","display_name":"Kim","full_name":"Kim","name":"Kim"})";
        QTest::newRow("no picture") << std::optional<QString>()
                                    << QByteArray(R"({"p_email":"a@b.test","p_display_name":"Kim"})") << kept;
        QTest::newRow("blank picture") << std::optional<QString>(QStringLiteral("  "))
                                       << QByteArray(R"({"p_email":"a@b.test","p_display_name":"Kim"})") << kept;
        QTest::newRow("new picture")
            << std::optional<QString>(QStringLiteral(" https://x.test/p.png "))
            << QByteArray("{\"p_email\":\"a@b.test\",\"p_display_name\":\"Kim\",\"p_avatar_url\":\"https://x.test/p.png\"}")
            << QByteArray("{\"avatar_url\":\"https://x.test/p.png\",\"theme\":\"dark\",\"display_name\":\"Kim\","
                          "\"full_name\":\"Kim\",\"name\":\"Kim\",\"picture\":\"https://x.test/p.png\","
                          "\"profile_image_url\":\"https://x.test/p.png\"}");
    }

    void profileSaveSendsOnlyWhatWasGiven()
    {
        QFETCH(std::optional<QString>, picture);
        QFETCH(QByteArray, rpcBody);
        QFETCH(QByteArray, metadata);
        signIn({{"avatar_url", "old"}, {"theme", "dark"}});
        server->reply("POST", "/rest/v1/rpc/upsert_user_profile", {200, "{}"});
        server->reply("PUT", "/auth/v1/user", {200, R"({"id":"u1","email":"a@b.test","user_metadata":{"name":"Kim"}})"});

        const supabase::User saved = await(BackendService::upsertUserProfile(QStringLiteral(" Kim "), picture));
        QVERIFY(saved.userMetadata() == (Json{{"name", "Kim"}}));
        const auto rpc = requestsTo("/rest/v1/rpc/upsert_user_profile");
        QCOMPARE(rpc.size(), std::size_t(1));
        QCOMPARE(QByteArray::fromStdString(rpc[0].body), rpcBody);
        const auto update = requestsTo("/auth/v1/user");
        QCOMPARE(update.size(), std::size_t(1));
        QCOMPARE(QByteArray::fromStdString(Json::parse(update[0].body)["data"].dump()), metadata);
    }

    void aRefusedMetadataUpdateStillAnswersTheUser()
    {
        signIn({{"theme", "dark"}});
        server->reply("POST", "/rest/v1/rpc/upsert_user_profile", {200, "{}"});
        server->reply("PUT", "/auth/v1/user", {500, R"({"msg":"boom"})"});
        const supabase::User user = await(BackendService::upsertUserProfile(QStringLiteral("Kim"), std::nullopt));
        QCOMPARE(user.id(), std::string("u1"));
        QVERIFY(user.userMetadata() == (Json{{"theme", "dark"}}));
    }

    void passwordResetRepliesAreRead_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<std::optional<QString>>("message");
        const std::optional<QString> network = QStringLiteral("네트워크 오류로 요청을 처리하지 못했습니다.");
        QTest::newRow("success") << 200 << R"({"success":true,"message":"sent"})" << true << std::optional<QString>("sent");
        QTest::newRow("refusal") << 200 << R"({"success":false,"message":"no"})" << false << std::optional<QString>("no");
        QTest::newRow("no message") << 200 << R"({"success":true})" << true << std::optional<QString>();
        QTest::newRow("success not a boolean") << 200 << R"({"success":"true"})" << false << std::optional<QString>();
        QTest::newRow("list body") << 200 << R"([1,2])" << false << std::optional<QString>();
        QTest::newRow("400 with a message") << 400 << R"({"success":false,"message":"bad input"})" << false << network;
        QTest::newRow("500 text") << 500 << "oops" << false << network;
    }

    void passwordResetRepliesAreRead()
    {
        QFETCH(int, status);
        QFETCH(QString, reply);
        QFETCH(bool, success);
        QFETCH(std::optional<QString>, message);
        server->reply("POST", "/functions/v1/password-reset-code", {status, reply.toStdString()});
        const Json body{{"action", "verify"}, {"email", "a@b.test"}, {"code", "123456"}};
        QCOMPARE(await(BackendService::invokePasswordResetCode(body)), (ActionResult{success, message}));
        QCOMPARE(requestsTo("/functions/v1/password-reset-code").at(0).body, body.dump());
    }

    void browserSignInAsksTheHostForTheProvidersPage()
    {
        BackendService service;
        auto running = service.signInWithApple();
        QTRY_COMPARE(host->sessionCalls.size(), std::size_t(1));
        const engine::MethodCall &call = host->sessionCalls[0];
        QCOMPARE(call.method, std::string("startAuthSession"));
        const engine::ValueMap *arguments = call.arguments.asMap();
        QVERIFY(arguments && arguments->size() == 2);
        QCOMPARE(*call.arguments.find("callbackScheme")->asString(), std::string("corvantaai"));
        QCOMPARE(QString::fromStdString(*call.arguments.find("url")->asString()),
                 server->url() + QStringLiteral("/auth/v1/authorize?provider=apple&redirect_to=corvantaai%3A%2F%2Flogin-callback"));

        server->reply("GET", "/auth/v1/user", {200, R"({"id":"u2","email":"apple@b.test"})"});
        host->pendingSessions[0].success(engine::Value(
            "corvantaai://login-callback#access_token=t&expires_in=3600&refresh_token=r&token_type=bearer"));
        QCOMPARE(await(std::move(running)).email(), std::string("apple@b.test"));
        QCOMPARE(requestsTo("/auth/v1/user").at(0).header("Authorization"), std::string("Bearer t"));
        QVERIFY(!service.oauthInProgress);
    }

    void browserSignInFailsWithTheHostsAnswer_data()
    {
        QTest::addColumn<engine::Value>("answer");
        QTest::addColumn<QString>("failure");
        QTest::newRow("null") << engine::Value() << "로그인 결과를 받지 못했습니다.";
        QTest::newRow("empty") << engine::Value("") << "로그인 결과를 받지 못했습니다.";
        QTest::newRow("not text") << engine::Value(7) << "로그인 결과를 받지 못했습니다.";
        QTest::newRow("cancelled") << engine::Value("error") << "auth_session_cancelled";
    }

    void browserSignInFailsWithTheHostsAnswer()
    {
        QFETCH(engine::Value, answer);
        QFETCH(QString, failure);
        BackendService service;
        auto running = service.signInWithGoogle();
        QTRY_COMPARE(host->pendingSessions.size(), std::size_t(1));
        if (answer == engine::Value("error"))
            host->pendingSessions[0].error("auth_session_cancelled", "closed");
        else
            host->pendingSessions[0].success(answer);
        QCOMPARE(failureOf(std::move(running)), failure);
        QVERIFY(!service.oauthInProgress);
        QVERIFY(!auth().currentSession());
    }

    void eachInstanceRunsItsOwnBrowserSignIn()
    {
        BackendService first, second;
        auto one = first.signInWithGoogle();
        auto two = second.signInWithApple();
        QTRY_COMPARE(host->pendingSessions.size(), std::size_t(2));
        QVERIFY(first.oauthInProgress && second.oauthInProgress);
        for (const auto &pending : host->pendingSessions)
            pending.error("auth_session_cancelled", "closed");
        QCOMPARE(failureOf(std::move(one)), QStringLiteral("auth_session_cancelled"));
        QCOMPARE(failureOf(std::move(two)), QStringLiteral("auth_session_cancelled"));
        QVERIFY(!first.oauthInProgress && !second.oauthInProgress);
    }

    void aSilentHostEndsTheWaitAndIsToldToEndItsSession_data()
    {
        QTest::addColumn<bool>("hostKnowsCancel");
        QTest::newRow("host ends its session") << true;
        QTest::newRow("older host without the method") << false;
    }

    void aSilentHostEndsTheWaitAndIsToldToEndItsSession()
    {
        QFETCH(bool, hostKnowsCancel);
        host->knowsCancel = hostKnowsCancel;
        auto call = app_host::channel(QStringLiteral("corvanta.ai/auth_session"))
                        .call("startAuthSession", engine::ValueMap{{"url", "https://x.test/"}, {"callbackScheme", "c"}});
        try {
            await(awaitAuthSessionAnswer(std::move(call), 50ms));
            QFAIL("the wait did not end");
        } catch (const AuthException &error) {
            QCOMPARE(QString::fromStdString(error.message()), QStringLiteral("로그인 응답이 늦어 취소했습니다. 다시 시도해주세요."));
        }
        // The host hears that nobody waits any more and answers the abandoned call itself.
        QTRY_COMPARE(host->cancelCalls, hostKnowsCancel ? 1 : 0);
        QCOMPARE(host->pendingSessions.size(), std::size_t(hostKnowsCancel ? 0 : 1));
        // An older host answering afterwards changes nothing.
        if (!hostKnowsCancel)
            host->pendingSessions[0].success(engine::Value("corvantaai://late"));
        QTest::qWait(20);
    }

    void anAbandonedBrowserSignInEndsTheHostsSession()
    {
        BackendService service;
        service.abandonOAuth(); // nothing running: nothing to tell the host
        auto running = service.signInWithGoogle();
        QTRY_COMPARE(host->pendingSessions.size(), std::size_t(1));
        service.abandonOAuth();
        service.abandonOAuth(); // once is enough
        QCOMPARE(failureOf(std::move(running)), QStringLiteral("로그인 응답이 늦어 취소했습니다. 다시 시도해주세요."));
        QCOMPARE(host->cancelCalls, 1);
        QVERIFY(host->pendingSessions.empty());
        QVERIFY(!service.oauthInProgress);
        QVERIFY(!auth().currentSession());
    }

    // An older host keeps the session and may still answer with tokens: they are not used.
    void theLateAnswerOfAnAbandonedSignInIsIgnored()
    {
        host->knowsCancel = false;
        server->reply("GET", "/auth/v1/user", {200, R"({"id":"u2","email":"late@b.test"})"});
        auto service = std::make_unique<BackendService>();
        auto running = service->signInWithApple();
        QTRY_COMPARE(host->pendingSessions.size(), std::size_t(1));
        service->abandonOAuth();
        service.reset(); // the page that started it is gone as well
        host->pendingSessions[0].success(engine::Value(
            "corvantaai://login-callback#access_token=t&expires_in=3600&refresh_token=r&token_type=bearer"));
        QCOMPARE(failureOf(std::move(running)), QStringLiteral("로그인 응답이 늦어 취소했습니다. 다시 시도해주세요."));
        QVERIFY(!auth().currentSession());
        QVERIFY(!host->storedSession());
        QVERIFY(requestsTo("/auth/v1/user").empty());
    }
};

QTEST_MAIN(TestAccountOpsStub)
#include "test_account_ops_stub.moc"
