// The stored session across a missing network: only the auth service's own refusal (a 4xx
// answer) may delete it. Against a scripted server that can also stop listening.

#include <QTest>

#include <memory>

#include "app_cloud.h"
#include "await.h"
#include "cloud/backend_service.h"
#include "fake_host.h"
#include "stub_server.h"

using supabase::Json;

namespace {

// A session that expired long ago: restoring it needs its refresh token.
std::string expiredStoredSession()
{
    Json user = Json::object();
    user["id"] = "u1";
    user["email"] = "kim@corvanta.test";
    Json session = Json::object();
    session["access_token"] = "at-old";
    session["expires_in"] = 3600;
    session["expires_at"] = 1000;
    session["refresh_token"] = "rt-stored";
    session["token_type"] = "bearer";
    session["user"] = user;
    return session.dump();
}

const std::string kRefreshed =
    R"({"access_token":"at-new","token_type":"bearer","expires_in":3600,"expires_at":4102444800,)"
    R"("refresh_token":"rt-new","user":{"id":"u1","email":"kim@corvanta.test"}})";

} // namespace

class TestSessionOffline : public QObject {
    Q_OBJECT

    // One server for the whole run: the client keeps the first address it was given.
    std::unique_ptr<StubServer> server;
    std::unique_ptr<FakeHost> host;

    supabase::Auth &auth() { return BackendService::supabaseClient().auth(); }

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
        host->keychain["supabase_session_json"] = expiredStoredSession();
    }

    void cleanup()
    {
        server->setReachable(true);
        if (auth().currentSession())
            await(auth().signOut());
        host.reset();
    }

    void onlyARefusalDeletesTheStoredSession_data()
    {
        QTest::addColumn<int>("status"); // 0: nothing listens
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("kept");
        QTest::newRow("network down") << 0 << "" << true;
        QTest::newRow("server error") << 503 << "<html>busy</html>" << true;
        QTest::newRow("server error with JSON") << 500 << R"({"msg":"db down"})" << true;
        QTest::newRow("token refused") << 400 << R"({"error_code":"refresh_token_not_found","msg":"Invalid Refresh Token"})" << false;
        QTest::newRow("unauthorised") << 401 << R"({"msg":"no"})" << false;
    }

    void onlyARefusalDeletesTheStoredSession()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, kept);
        if (status == 0)
            server->setReachable(false);
        else
            server->reply("POST", "/auth/v1/token", {status, body.toStdString(), "application/json"});

        // This run starts signed out either way.
        QVERIFY(!await(BackendService::restoreSessionFromStorage()));
        QVERIFY(!auth().currentSession());
        QCOMPARE(host->storedSession().has_value(), kept);
        if (kept)
            QCOMPARE(*host->storedSession(), expiredStoredSession());
    }

    void theNextStartWithNetworkRestoresTheKeptSession()
    {
        server->setReachable(false);
        QVERIFY(!await(BackendService::restoreSessionFromStorage()));
        QVERIFY(host->storedSession());

        server->setReachable(true);
        server->reply("POST", "/auth/v1/token", {200, kRefreshed});
        const auto user = await(BackendService::restoreSessionFromStorage());
        QVERIFY(user);
        QCOMPARE(user->email(), std::string("kim@corvanta.test"));
        QCOMPARE(Json::parse(*host->storedSession())["access_token"].get<std::string>(), std::string("at-new"));
    }

    void theGuardKeepsTheStoreWhenOffline()
    {
        server->setReachable(false);
        QVERIFY(!await(BackendService::ensureValidSession()));
        QCOMPARE(*host->storedSession(), expiredStoredSession());
    }
};

QTEST_GUILESS_MAIN(TestSessionOffline)
#include "test_session_offline.moc"
