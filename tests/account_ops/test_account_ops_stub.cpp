// What the operations send and how they read odd replies, against a scripted server where
// the local cloud cannot answer that way.

#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>
#include <vector>

#include "app_host.h"
#include "auth_session_answer.h"
#include "await.h"
#include "backend_service.h"
#include "engine/binary_messenger.h"
#include "engine/method_channel.h"
#include "engine/platform_exception.h"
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

// The host end: a keychain that accepts everything, and a browser sign-in whose calls the
// test answers itself.
struct ScriptedHost {
    engine::BinaryMessenger hostEnd;
    engine::BinaryMessenger appEnd;
    std::vector<engine::MethodCall> sessionCalls;
    std::vector<engine::MethodResult> pendingSessions;

    ScriptedHost()
    {
        engine::BinaryMessenger::connect(hostEnd, appEnd);
        app_host::install(&appEnd, nullptr);
        engine::MethodChannel(&hostEnd, QStringLiteral("corvanta.ai/keychain"))
            .setMethodCallHandler([](const engine::MethodCall &, const engine::MethodResult &result) {
                result.success(engine::Value(true));
            });
        engine::MethodChannel(&hostEnd, QStringLiteral("corvanta.ai/app_storage"))
            .setMethodCallHandler([](const engine::MethodCall &, const engine::MethodResult &result) {
                result.error("unavailable", "no folder in this suite");
            });
        engine::MethodChannel(&hostEnd, QStringLiteral("corvanta.ai/auth_session"))
            .setMethodCallHandler([this](const engine::MethodCall &call, const engine::MethodResult &result) {
                sessionCalls.push_back(call);
                pendingSessions.push_back(result);
            });
    }
    ~ScriptedHost() { app_host::install(nullptr, nullptr); }
};

QString failureOf(QCoro::Task<supabase::User> task)
{
    try {
        await(std::move(task));
    } catch (const engine::PlatformException &error) {
        return QString::fromStdString(error.code());
    } catch (const std::exception &error) {
        return QString::fromStdString(error.what());
    }
    return QStringLiteral("no failure");
}

} // namespace

class TestAccountOpsStub : public QObject {
    Q_OBJECT

    std::unique_ptr<StubServer> server;
    std::unique_ptr<ScriptedHost> host;

    supabase::Auth &auth() { return BackendService::supabaseClient().auth(); }

    std::vector<StubServer::Request> requestsTo(const std::string &path) const
    {
        std::vector<StubServer::Request> found;
        for (const auto &request : server->requests())
            if (request.path == path)
                found.push_back(request);
        return found;
    }

    void signIn(const Json &metadata)
    {
        server->reply("POST", "/auth/v1/token", {200, sessionAnswer(metadata)});
        server->reply("POST", "/rest/v1/rpc/cancel_account_deletion", {200, "{}"});
        await(BackendService::signInWithEmail(QStringLiteral("a@b.test"), QStringLiteral("pw")));
    }

private slots:
    void initTestCase()
    {
        server = std::make_unique<StubServer>();
        QVERIFY(BackendService::configureClient(server->url(), QStringLiteral("anon-key")));
    }

    void init()
    {
        server = std::make_unique<StubServer>();
        // The client keeps its first address: route the new server's script through the old
        // address by keeping one server for the whole run instead.
    }

    void cleanup() { host.reset(); }

    void signUpEndsASessionTheServiceHandsOut();
    void profileSaveSendsOnlyWhatWasGiven_data();
    void profileSaveSendsOnlyWhatWasGiven();
    void aRefusedMetadataUpdateStillAnswersTheUser();
    void passwordResetRepliesAreRead_data();
    void passwordResetRepliesAreRead();
    void browserSignInAsksTheHostForTheProvidersPage();
    void browserSignInFailsWithTheHostsAnswer_data();
    void browserSignInFailsWithTheHostsAnswer();
    void eachInstanceRunsItsOwnBrowserSignIn();
    void aSilentHostEndsTheWaitWithTheLateText();
};

QTEST_MAIN(TestAccountOpsStub)
#include "test_account_ops_stub.moc"
