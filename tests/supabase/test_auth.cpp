#include <QTest>

#include "await.h"
#include "stub_server.h"
#include "supabase/client.h"

using supabase::AuthException;
using supabase::Client;
using supabase::Json;
using supabase::Session;

namespace {

const std::string sessionAnswer =
    R"({"access_token":"at-1","token_type":"bearer","expires_in":3600,"expires_at":4102444800,)"
    R"("refresh_token":"rt-1","user":{"id":"u1","email":"kim@example.com","user_metadata":{"name":"김"}}})";

struct Fixture {
    StubServer server;
    Client client{server.url(), QStringLiteral("anon-key")};
};

Json bodyOf(const StubServer::Request &request)
{
    return Json::parse(request.body);
}

Session storedSession(std::int64_t expiresAt, std::optional<std::string> refreshToken = "rt-old")
{
    Session session;
    session.accessToken = "at-old";
    session.expiresIn = 3600;
    session.expiresAt = expiresAt;
    session.refreshToken = std::move(refreshToken);
    session.user = supabase::User(Json{{"id", "u-old"}});
    return session;
}

std::int64_t nowPlus(std::int64_t seconds)
{
    return QDateTime::currentSecsSinceEpoch() + seconds;
}

} // namespace

class AuthTest : public QObject {
    Q_OBJECT

private slots:
    void passwordSignInSendsTheGrantAndInstallsTheSession()
    {
        Fixture f;
        f.server.reply("POST", "/auth/v1/token", {200, sessionAnswer});
        const auto answer = await(f.client.auth().signInWithPassword("kim@example.com", "pa ss+&"));

        const auto request = f.server.last();
        QCOMPARE(request.method, std::string("POST"));
        QCOMPARE(request.target, std::string("/auth/v1/token?grant_type=password"));
        QCOMPARE(request.header("apikey"), std::string("anon-key"));
        QCOMPARE(request.header("Authorization"), std::string("Bearer anon-key"));
        QCOMPARE(request.header("Content-Type"), std::string("application/json"));
        QCOMPARE(request.body, std::string(R"({"email":"kim@example.com","password":"pa ss+&"})"));

        QVERIFY(answer.session && answer.user);
        QCOMPARE(answer.session->refreshToken.value_or(""), std::string("rt-1"));
        QCOMPARE(f.client.auth().currentSession()->accessToken, std::string("at-1"));
        QCOMPARE(f.client.auth().currentUser()->email(), std::string("kim@example.com"));

        // Later requests carry the new access token.
        f.server.reply("POST", "/rest/v1/rpc/ping", {200, "true"});
        await(f.client.rpc("ping"));
        QCOMPARE(f.server.last().header("Authorization"), std::string("Bearer at-1"));
    }

    void currentUserIsNoneBeforeSignIn()
    {
        Fixture f;
        QVERIFY(!f.client.auth().currentSession());
        QVERIFY(!f.client.auth().currentUser());
    }

    void refusalsBecomeAuthExceptions_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code"); // empty: none
        // A server failure without the auth service's JSON says nothing about the request.
        QTest::addColumn<bool>("network");
        QTest::newRow("legacy grant error") << 400 << R"({"error":"invalid_grant","error_description":"Invalid login credentials"})"
                                            << "Invalid login credentials" << "" << false;
        QTest::newRow("msg with error_code") << 400 << R"({"code":400,"error_code":"invalid_credentials","msg":"Invalid login credentials"})"
                                             << "Invalid login credentials" << "invalid_credentials" << false;
        QTest::newRow("text code and message") << 422 << R"({"code":"weak_password","message":"Password should be at least 8 characters."})"
                                               << "Password should be at least 8 characters." << "weak_password" << false;
        QTest::newRow("only error") << 429 << R"({"error":"rate limited"})" << "rate limited" << "" << false;
        QTest::newRow("server error with a message") << 500 << R"({"code":500,"msg":"Database error"})"
                                                     << "Database error" << "" << false;
        QTest::newRow("plain text") << 502 << "upstream down" << "upstream down" << "" << true;
        QTest::newRow("proxy page") << 500 << "<html><body>Internal Server Error</body></html>"
                                    << "<html><body>Internal Server Error</body></html>" << "" << true;
        QTest::newRow("empty body") << 500 << "" << "Internal Server Error" << "" << true;
        QTest::newRow("JSON without a message") << 503 << "[1,2]" << "[1,2]" << "" << true;
        QTest::newRow("client error as text") << 404 << "not found" << "not found" << "" << false;
    }
    void refusalsBecomeAuthExceptions()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, message);
        QFETCH(QString, code);
        QFETCH(bool, network);
        Fixture f;
        f.server.reply("POST", "/auth/v1/token", {status, body.toStdString(), "application/json"});
        try {
            await(f.client.auth().signInWithPassword("a@b.c", "x"));
            QFAIL("no exception");
        } catch (const AuthException &error) {
            QCOMPARE(QString::fromStdString(error.message()), message);
            QCOMPARE(error.statusCode().value_or(0), status);
            QCOMPARE(QString::fromStdString(error.code().value_or("")), code);
            QCOMPARE(error.isNetworkFailure(), network);
        }
        QVERIFY(!f.client.auth().currentSession());
    }

    void unreachableServerIsAnAuthExceptionWithoutStatus()
    {
        Client client(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("anon-key"));
        try {
            await(client.auth().signInWithPassword("a@b.c", "x"));
            QFAIL("no exception");
        } catch (const AuthException &error) {
            QVERIFY(!error.statusCode());
            QVERIFY(!error.message().empty());
            QVERIFY(error.isNetworkFailure());
            QVERIFY(supabase::isNetworkFailure(error));
        }
    }

    // Only a request that got no answer from the auth service is the network's: no answer at
    // all, or a server failure in a shape the service never answers; every answer of the
    // service, and every failure the client finds itself, is not.
    void networkFailureIsToldApartFromAnswers_data()
    {
        QTest::addColumn<int>("status"); // 0: nobody listens
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("network");
        QTest::newRow("refused connection") << 0 << "" << true;
        QTest::newRow("400 refusal") << 400 << R"({"error_code":"refresh_token_not_found","msg":"gone"})" << false;
        QTest::newRow("503 from a proxy") << 503 << "busy" << true;
        QTest::newRow("503 from the auth service") << 503 << R"({"code":503,"msg":"busy"})" << false;
        QTest::newRow("200 without a session") << 200 << R"({"user":{"id":"u1"}})" << false;
    }
    void networkFailureIsToldApartFromAnswers()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, network);
        Fixture f;
        Client unreachable(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("anon-key"));
        f.server.reply("POST", "/auth/v1/token", {status, body.toStdString(), "application/json"});
        Client &client = status == 0 ? unreachable : f.client;
        try {
            await(client.auth().refreshSession("rt-0"));
            QFAIL("no exception");
        } catch (const AuthException &error) {
            QCOMPARE(error.isNetworkFailure(), network);
            QCOMPARE(supabase::isNetworkFailure(std::current_exception()), network);
        }
    }

    void databaseNetworkFailureIsNamedToo()
    {
        Client client(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("anon-key"));
        try {
            await(client.rpc("f"));
            QFAIL("no exception");
        } catch (const std::exception &error) {
            QVERIFY(supabase::isNetworkFailure(error));
        }
        QVERIFY(!supabase::isNetworkFailure(supabase::PostgrestException("refused")));
        QVERIFY(!supabase::isNetworkFailure(std::runtime_error("other")));
        QVERIFY(!supabase::isNetworkFailure(std::exception_ptr()));
    }

    // The service honours a refresh token once: callers asking together must share one request.
    void concurrentRefreshesWithOneTokenShareOneRequest_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("answered") << 200;
        QTest::newRow("refused") << 400;
    }
    void concurrentRefreshesWithOneTokenShareOneRequest()
    {
        QFETCH(int, status);
        Fixture f;
        f.server.reply("POST", "/auth/v1/token",
                       {status, status == 200 ? sessionAnswer : std::string(R"({"msg":"Invalid Refresh Token"})")});
        std::vector<QCoro::Task<supabase::AuthResponse>> refreshes;
        for (int i = 0; i < 6; ++i)
            refreshes.push_back(f.client.auth().refreshSession("rt-0"));
        for (auto &refresh : refreshes) {
            if (status == 200) {
                QCOMPARE(await(std::move(refresh)).session->accessToken, std::string("at-1"));
            } else {
                try {
                    await(std::move(refresh));
                    QFAIL("no exception");
                } catch (const AuthException &error) {
                    QCOMPARE(error.statusCode().value_or(0), 400);
                }
            }
        }
        QCOMPARE(f.server.requests().size(), size_t(1));

        // Once settled, a later refresh is a request of its own.
        f.server.reply("POST", "/auth/v1/token", {200, sessionAnswer});
        await(f.client.auth().refreshSession("rt-0"));
        QCOMPARE(f.server.requests().size(), size_t(2));
    }

    void refreshesWithDifferentTokensDoNotWaitForEachOther()
    {
        Fixture f;
        f.server.reply("POST", "/auth/v1/token", {200, sessionAnswer});
        auto first = f.client.auth().refreshSession("rt-a");
        auto second = f.client.auth().refreshSession("rt-b");
        await(std::move(first));
        await(std::move(second));
        QCOMPARE(f.server.requests().size(), size_t(2));
    }

    void refreshSendsTheTokenAndInstallsTheSession()
    {
        Fixture f;
        f.server.reply("POST", "/auth/v1/token", {200, sessionAnswer});
        const auto answer = await(f.client.auth().refreshSession("rt-0"));
        const auto request = f.server.last();
        QCOMPARE(request.target, std::string("/auth/v1/token?grant_type=refresh_token"));
        QCOMPARE(request.body, std::string(R"({"refresh_token":"rt-0"})"));
        QCOMPARE(answer.session->accessToken, std::string("at-1"));
        QCOMPARE(f.client.auth().currentSession()->refreshToken.value_or(""), std::string("rt-1"));
    }

    void refreshWithoutASessionInTheAnswerFails()
    {
        Fixture f;
        f.server.reply("POST", "/auth/v1/token", {200, R"({"user":{"id":"u1"}})"});
        QVERIFY_THROWS_EXCEPTION(AuthException, await(f.client.auth().refreshSession("rt-0")));
        QVERIFY_THROWS_EXCEPTION(AuthException, await(f.client.auth().refreshSession("")));
        QCOMPARE(f.server.requests().size(), size_t(1)); // the empty token never left the client
        QVERIFY(!f.client.auth().currentSession());
    }

    void signUpSendsMetadataAndRedirect()
    {
        Fixture f;
        // The service confirms by mail: the answer is the bare user.
        f.server.reply("POST", "/auth/v1/signup", {200, R"({"id":"u9","email":"new@example.com"})"});
        const auto answer = await(f.client.auth().signUp("new@example.com", "Passw0rd!", Json{{"marketing_opt_in", true}},
                                                         "https://site.example/functions/v1/confirm-email"));
        const auto request = f.server.last();
        QCOMPARE(request.path, std::string("/auth/v1/signup"));
        QCOMPARE(request.param("redirect_to"), std::string("https://site.example/functions/v1/confirm-email"));
        QCOMPARE(request.body,
                 std::string(R"({"email":"new@example.com","password":"Passw0rd!","data":{"marketing_opt_in":true}})"));
        QVERIFY(!answer.session);
        QCOMPARE(answer.user->id(), std::string("u9"));
        QVERIFY(!f.client.auth().currentSession());

        // An auto-confirming service answers a session, which becomes current.
        f.server.reply("POST", "/auth/v1/signup", {200, sessionAnswer});
        const auto signedIn = await(f.client.auth().signUp("new@example.com", "Passw0rd!"));
        QVERIFY(signedIn.session);
        QCOMPARE(f.client.auth().currentUser()->id(), std::string("u1"));
        QCOMPARE(f.server.last().target, std::string("/auth/v1/signup"));
    }

    void resendSendsTypeAndRedirect()
    {
        Fixture f;
        f.server.reply("POST", "/auth/v1/resend", {200, "{}"});
        await(f.client.auth().resend("signup", "new@example.com", "corvantaai://x?a=1&b=2"));
        const auto request = f.server.last();
        QCOMPARE(request.param("redirect_to"), std::string("corvantaai://x?a=1&b=2"));
        QCOMPARE(request.body, std::string(R"({"email":"new@example.com","type":"signup"})"));

        f.server.reply("POST", "/auth/v1/resend", {429, R"({"msg":"too many"})"});
        QVERIFY_THROWS_EXCEPTION(AuthException, await(f.client.auth().resend("signup", "new@example.com")));
    }

    void authorizeAddressUsesTheImplicitFlow()
    {
        Client client(QStringLiteral("https://project.example.co/"), QStringLiteral("k"));
        QCOMPARE(client.auth().getOAuthSignInUrl("google", "corvantaai://login-callback").toString(QUrl::FullyEncoded),
                 QStringLiteral("https://project.example.co/auth/v1/authorize?provider=google&redirect_to=corvantaai%3A%2F%2Flogin-callback"));
        QCOMPARE(client.auth().getOAuthSignInUrl("apple").toString(QUrl::FullyEncoded),
                 QStringLiteral("https://project.example.co/auth/v1/authorize?provider=apple"));
    }

    void sessionFromCallbackFragment()
    {
        Fixture f;
        f.server.reply("GET", "/auth/v1/user", {200, R"({"id":"g1","email":"g@example.com","app_metadata":{"provider":"google"}})"});
        const QUrl url(QStringLiteral("corvantaai://login-callback#access_token=at-g&expires_at=4102444800&expires_in=3600"
                                      "&provider_token=p%2Bt%26x&refresh_token=rt-g&token_type=bearer&type=signup"));
        const Session session = await(f.client.auth().getSessionFromUrl(url));

        const auto request = f.server.last();
        QCOMPARE(request.method, std::string("GET"));
        QCOMPARE(request.target, std::string("/auth/v1/user"));
        QCOMPARE(request.header("Authorization"), std::string("Bearer at-g"));
        QCOMPARE(request.header("apikey"), std::string("anon-key"));
        QCOMPARE(session.accessToken, std::string("at-g"));
        QCOMPARE(session.expiresIn.value_or(0), 3600);
        QCOMPARE(session.expiresAt.value_or(0), 4102444800);
        QCOMPARE(session.refreshToken.value_or(""), std::string("rt-g"));
        QCOMPARE(session.providerToken.value_or(""), std::string("p+t&x")); // encoded delimiters survive
        QVERIFY(!session.providerRefreshToken);
        QVERIFY(f.client.auth().currentUser()->appMetadata()["provider"] == Json("google"));
    }

    void badCallbacksFail_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("status"); // 0: none
        QTest::addColumn<QString>("code");
        QTest::newRow("error description, form encoded")
            << "corvantaai://login-callback#error=access_denied&error_code=403&error_description=Email+link+is+invalid%21"
            << "Email link is invalid!" << 403 << "access_denied";
        QTest::newRow("error description in the query")
            << "corvantaai://login-callback?error_description=Denied" << "Denied" << 0 << "";
        QTest::newRow("error alone") << "corvantaai://login-callback#error=server_error" << "server_error" << 0
                                     << "server_error";
        QTest::newRow("no tokens") << "corvantaai://login-callback" << "No access_token detected." << 0 << "";
        QTest::newRow("no refresh token")
            << "corvantaai://login-callback#access_token=a&expires_in=3600&token_type=bearer"
            << "No refresh_token detected." << 0 << "";
        QTest::newRow("expires_in not a number")
            << "corvantaai://login-callback#access_token=a&expires_in=soon&refresh_token=r&token_type=bearer"
            << "Invalid expires_in." << 0 << "";
    }
    void badCallbacksFail()
    {
        QFETCH(QString, url);
        QFETCH(QString, message);
        QFETCH(int, status);
        QFETCH(QString, code);
        Fixture f;
        try {
            await(f.client.auth().getSessionFromUrl(QUrl(url)));
            QFAIL("no exception");
        } catch (const AuthException &error) {
            QCOMPARE(QString::fromStdString(error.message()), message);
            QCOMPARE(error.statusCode().value_or(0), status);
            QCOMPARE(QString::fromStdString(error.code().value_or("")), code);
        }
        QVERIFY(f.server.requests().empty());
        QVERIFY(!f.client.auth().currentSession());
    }

    void callbackWhoseUserCannotBeFetchedFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::newRow("token refused") << 401 << R"({"msg":"invalid JWT"})";
        QTest::newRow("answer without id") << 200 << R"({"email":"x"})";
        QTest::newRow("answer not JSON") << 200 << "<html>";
    }
    void callbackWhoseUserCannotBeFetchedFails()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        Fixture f;
        f.server.reply("GET", "/auth/v1/user", {status, body.toStdString()});
        QVERIFY_THROWS_EXCEPTION(AuthException,
                                 await(f.client.auth().getSessionFromUrl(QUrl(
                                     "corvantaai://cb#access_token=a&expires_in=60&refresh_token=r&token_type=bearer"))));
        QVERIFY(!f.client.auth().currentSession());
    }

    void recoveryInstallsWhatSerialisationWrote()
    {
        Fixture f;
        const Session stored = storedSession(nowPlus(3600));
        const auto answer = await(f.client.auth().recoverSession(QString::fromStdString(stored.toJson().dump())));
        QVERIFY(f.server.requests().empty());
        QCOMPARE(answer.session->toJson().dump(), stored.toJson().dump());
        QCOMPARE(f.client.auth().currentSession()->toJson().dump(), stored.toJson().dump());
        QCOMPARE(answer.user->id(), std::string("u-old"));
    }

    void recoveryRefreshesAnExpiredSession()
    {
        Fixture f;
        f.server.reply("POST", "/auth/v1/token", {200, sessionAnswer});
        const auto answer =
            await(f.client.auth().recoverSession(QString::fromStdString(storedSession(nowPlus(20)).toJson().dump())));
        const auto request = f.server.last();
        QCOMPARE(request.param("grant_type"), std::string("refresh_token"));
        QVERIFY(bodyOf(request)["refresh_token"] == Json("rt-old"));
        QCOMPARE(answer.session->accessToken, std::string("at-1"));
        QCOMPARE(f.client.auth().currentSession()->accessToken, std::string("at-1"));
    }

    void recoveryFailures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << "{oops" << "Current session is missing data.";
        QTest::newRow("empty") << "" << "Current session is missing data.";
        QTest::newRow("no access token") << R"({"refresh_token":"r","user":{"id":"u"}})" << "Current session is missing data.";
        QTest::newRow("expired, no refresh token")
            << QString::fromStdString(storedSession(nowPlus(-10), std::nullopt).toJson().dump()) << "Session expired.";
        QTest::newRow("expired, empty refresh token")
            << QString::fromStdString(storedSession(nowPlus(-10), "").toJson().dump()) << "Session expired.";
    }
    void recoveryFailures()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture f;
        try {
            await(f.client.auth().recoverSession(text));
            QFAIL("no exception");
        } catch (const AuthException &error) {
            QCOMPARE(QString::fromStdString(error.message()), message);
        }
        QVERIFY(f.server.requests().empty());
        QVERIFY(!f.client.auth().currentSession());
    }

    void signOutDropsTheSessionAndEndsItOnTheServer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("raised");
        QTest::newRow("ended") << 204 << false;
        QTest::newRow("already unknown (401)") << 401 << false;
        QTest::newRow("forbidden (403)") << 403 << false;
        QTest::newRow("not found (404)") << 404 << false;
        QTest::newRow("server failure") << 500 << true;
    }
    void signOutDropsTheSessionAndEndsItOnTheServer()
    {
        QFETCH(int, status);
        QFETCH(bool, raised);
        Fixture f;
        await(f.client.auth().recoverSession(QString::fromStdString(storedSession(nowPlus(3600)).toJson().dump())));
        f.server.reply("POST", "/auth/v1/logout", {status, ""});
        bool threw = false;
        try {
            await(f.client.auth().signOut());
        } catch (const AuthException &) {
            threw = true;
        }
        QCOMPARE(threw, raised);
        const auto request = f.server.last();
        QCOMPARE(request.target, std::string("/auth/v1/logout?scope=local"));
        QCOMPARE(request.header("Authorization"), std::string("Bearer at-old"));
        QVERIFY(!f.client.auth().currentSession());
    }

    // A caller that decides only once the answer is in (a sign-in given up meanwhile, one that
    // another sign-in overtook) gets the session without the client switching to it.
    void aSessionLeftToTheCallerIsAnsweredButNotInstalled_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("signedInBefore");
        QTest::newRow("password, signed out") << "password" << false;
        QTest::newRow("password, another session current") << "password" << true;
        QTest::newRow("callback, signed out") << "callback" << false;
        QTest::newRow("callback, another session current") << "callback" << true;
    }
    void aSessionLeftToTheCallerIsAnsweredButNotInstalled()
    {
        QFETCH(QString, operation);
        QFETCH(bool, signedInBefore);
        Fixture f;
        auto &auth = f.client.auth();
        if (signedInBefore)
            await(auth.recoverSession(QString::fromStdString(storedSession(nowPlus(3600)).toJson().dump())));
        std::optional<Session> answered;
        if (operation == "password") {
            f.server.reply("POST", "/auth/v1/token", {200, sessionAnswer});
            answered = await(auth.signInWithPassword("kim@example.com", "pw", supabase::SessionInstall::ByCaller)).session;
        } else {
            f.server.reply("GET", "/auth/v1/user", {200, R"({"id":"u1","email":"kim@example.com"})"});
            answered = await(auth.getSessionFromUrl(
                QUrl(QStringLiteral("corvantaai://login-callback#access_token=at-1&expires_in=3600&refresh_token=rt-1&token_type=bearer")),
                supabase::SessionInstall::ByCaller));
        }
        QVERIFY(answered);
        QCOMPARE(answered->accessToken, std::string("at-1"));
        QCOMPARE(answered->user.email(), std::string("kim@example.com"));
        QCOMPARE(auth.currentSession().has_value(), signedInBefore);
        if (signedInBefore)
            QCOMPARE(auth.currentSession()->accessToken, std::string("at-old"));

        // Taken into effect, it is the one later requests carry.
        auth.setSession(*answered);
        QCOMPARE(auth.currentUser()->email(), std::string("kim@example.com"));
        f.server.reply("POST", "/rest/v1/rpc/ping", {200, "true"});
        await(f.client.rpc("ping"));
        QCOMPARE(f.server.last().header("Authorization"), std::string("Bearer at-1"));
    }

    void endSessionEndsThatSessionAndLeavesTheCurrentOne_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("raised");
        QTest::newRow("ended") << 204 << false;
        QTest::newRow("already unknown (403)") << 403 << false;
        QTest::newRow("server failure") << 500 << true;
    }
    void endSessionEndsThatSessionAndLeavesTheCurrentOne()
    {
        QFETCH(int, status);
        QFETCH(bool, raised);
        Fixture f;
        auto &auth = f.client.auth();
        await(auth.recoverSession(QString::fromStdString(storedSession(nowPlus(3600)).toJson().dump())));
        Session late = storedSession(nowPlus(3600));
        late.accessToken = "at-late";
        f.server.reply("POST", "/auth/v1/logout", {status, ""});
        bool threw = false;
        try {
            await(auth.endSession(late));
        } catch (const AuthException &) {
            threw = true;
        }
        QCOMPARE(threw, raised);
        const auto request = f.server.last();
        QCOMPARE(request.target, std::string("/auth/v1/logout?scope=local"));
        QCOMPARE(request.header("Authorization"), std::string("Bearer at-late"));
        QCOMPARE(auth.currentSession()->accessToken, std::string("at-old"));
    }

    void signOutWithoutSessionSendsNothing()
    {
        Fixture f;
        await(f.client.auth().signOut());
        QVERIFY(f.server.requests().empty());
    }

    void updateUserReplacesMetadataAndTheCurrentUser()
    {
        Fixture f;
        await(f.client.auth().recoverSession(QString::fromStdString(storedSession(nowPlus(3600)).toJson().dump())));
        f.server.reply("PUT", "/auth/v1/user", {200, R"({"id":"u-old","user_metadata":{"display_name":"이름"}})"});
        const auto user = await(f.client.auth().updateUser(Json{{"display_name", "이름"}, {"avatar_url", nullptr}}));
        const auto request = f.server.last();
        QCOMPARE(request.method, std::string("PUT"));
        QCOMPARE(request.target, std::string("/auth/v1/user"));
        QCOMPARE(request.header("Authorization"), std::string("Bearer at-old"));
        QCOMPARE(request.body, std::string(R"({"data":{"display_name":"이름","avatar_url":null}})"));
        QVERIFY(user.userMetadata()["display_name"] == Json("이름"));
        QVERIFY(f.client.auth().currentUser()->userMetadata()["display_name"] == Json("이름"));
    }

    void updateUserNeedsASession()
    {
        Fixture f;
        QVERIFY_THROWS_EXCEPTION(AuthException, await(f.client.auth().updateUser(Json::object())));
        QVERIFY(f.server.requests().empty());
    }
};

QTEST_GUILESS_MAIN(AuthTest)
#include "test_auth.moc"
