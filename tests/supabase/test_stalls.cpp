// Every kind of request against a server that takes the connection and then goes quiet: each
// fails as a network failure once it has moved no byte for the stall limit, while an answer that
// keeps coming, however slowly, is read whole.
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <exception>
#include <functional>
#include <vector>

#include "await.h"
#include "stub_server.h"
#include "supabase/client.h"

using namespace std::chrono_literals;
using supabase::Client;
using supabase::Json;

namespace {

constexpr auto stallLimit = 400ms;
// Far beyond the limit, so that a loaded machine does not fail the test, and the end of a wait
// that nothing would otherwise end: the server then stops and lets go of what it held.
constexpr auto giveUpAfter = 8s;

// A session that is good for hours: installing it sends nothing.
QString signedInText()
{
    return QStringLiteral(R"({"access_token":"at","token_type":"bearer","expires_in":3600,)"
                          R"("expires_at":4102444800,"refresh_token":"rt","user":{"id":"u1"}})");
}

// One way a request leaves the client: the route it takes and how the client is made to send it.
struct Call {
    const char *name;
    std::string method;
    std::string path;
    std::function<QCoro::Task<>(Client &)> send;
};

const std::vector<Call> &calls()
{
    static const std::vector<Call> all{
        {"password sign-in", "POST", "/auth/v1/token",
         [](Client &c) -> QCoro::Task<> {
             auto signingIn = c.auth().signInWithPassword(QStringLiteral("a@b.test"), QStringLiteral("pw"));
             co_await std::move(signingIn);
         }},
        {"refresh", "POST", "/auth/v1/token",
         [](Client &c) -> QCoro::Task<> {
             auto refreshing = c.auth().refreshSession(QStringLiteral("rt"));
             co_await std::move(refreshing);
         }},
        {"sign-in link's user check", "GET", "/auth/v1/user",
         [](Client &c) -> QCoro::Task<> {
             const QUrl link(QStringLiteral(
                 "corvantaai://login-callback#access_token=a&expires_in=3600&refresh_token=r&token_type=bearer"));
             auto taking = c.auth().getSessionFromUrl(link);
             co_await std::move(taking);
         }},
        {"sign-up", "POST", "/auth/v1/signup",
         [](Client &c) -> QCoro::Task<> {
             auto signingUp = c.auth().signUp(QStringLiteral("a@b.test"), QStringLiteral("pw"));
             co_await std::move(signingUp);
         }},
        {"resend", "POST", "/auth/v1/resend",
         [](Client &c) -> QCoro::Task<> {
             auto resending = c.auth().resend(QStringLiteral("signup"), QStringLiteral("a@b.test"));
             co_await std::move(resending);
         }},
        {"sign-out", "POST", "/auth/v1/logout",
         [](Client &c) -> QCoro::Task<> {
             auto installing = c.auth().recoverSession(signedInText());
             co_await std::move(installing);
             auto signingOut = c.auth().signOut();
             co_await std::move(signingOut);
         }},
        {"user update", "PUT", "/auth/v1/user",
         [](Client &c) -> QCoro::Task<> {
             auto installing = c.auth().recoverSession(signedInText());
             co_await std::move(installing);
             auto updating = c.auth().updateUser(Json{{"display_name", "Kim"}});
             co_await std::move(updating);
         }},
        {"table read", "GET", "/rest/v1/cloud_recording_objects",
         [](Client &c) -> QCoro::Task<> {
             auto reading = c.from(QStringLiteral("cloud_recording_objects")).select().execute();
             co_await std::move(reading);
         }},
        {"database function", "POST", "/rest/v1/rpc/request_account_deletion",
         [](Client &c) -> QCoro::Task<> {
             auto calling = c.rpc(QStringLiteral("request_account_deletion"));
             co_await std::move(calling);
         }},
        {"edge function", "POST", "/functions/v1/cloud-recording-upload",
         [](Client &c) -> QCoro::Task<> {
             auto invoking = c.functions().invoke(QStringLiteral("cloud-recording-upload"), Json{{"action", "x"}});
             co_await std::move(invoking);
         }},
        {"storage upload", "POST", "/storage/v1/object/avatars/u1/p.png",
         [](Client &c) -> QCoro::Task<> {
             auto uploading =
                 c.storage().from(QStringLiteral("avatars")).upload(QStringLiteral("u1/p.png"), QByteArray(4096, 'p'));
             co_await std::move(uploading);
         }},
    };
    return all;
}

const Call &callNamed(const QString &name)
{
    for (const Call &call : calls()) {
        if (name == QLatin1String(call.name))
            return call;
    }
    qFatal("no call named %s", qPrintable(name));
}

struct Outcome {
    std::exception_ptr failure;
    std::chrono::milliseconds took{0};
};

// Sends the call, and stops the server should nothing have ended it by giveUpAfter.
Outcome run(StubServer &server, Client &client, const Call &call)
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &guard, [&server] { server.setReachable(false); });
    guard.start(giveUpAfter);
    QElapsedTimer clock;
    clock.start();
    Outcome outcome;
    try {
        await(call.send(client));
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    outcome.took = std::chrono::milliseconds(clock.elapsed());
    return outcome;
}

struct Fixture {
    StubServer server;
    Client client{server.url(), QStringLiteral("anon-key")};

    explicit Fixture(std::chrono::milliseconds limit = stallLimit) { client.setStallLimit(limit); }
};

} // namespace

class StallsTest : public QObject {
    Q_OBJECT

    static void addCalls()
    {
        QTest::addColumn<QString>("call");
        for (const Call &call : calls())
            QTest::newRow(call.name) << QString::fromLatin1(call.name);
    }

private slots:
    void aServerThatNeverAnswersFailsTheRequestAsTheNetworks_data() { addCalls(); }
    void aServerThatNeverAnswersFailsTheRequestAsTheNetworks()
    {
        QFETCH(QString, call);
        Fixture f;
        const Call &sent = callNamed(call);
        f.server.reply(sent.method, sent.path, {.silent = true});
        const Outcome outcome = run(f.server, f.client, sent);

        QVERIFY2(outcome.failure, "the request succeeded");
        QVERIFY(supabase::isNetworkFailure(outcome.failure));
        QVERIFY2(outcome.took >= stallLimit - 50ms && outcome.took < giveUpAfter - 1s,
                 qPrintable(QString::number(outcome.took.count())));
        // It was sent: the failure is the silence's, not a refusal to try.
        QCOMPARE(f.server.last().path, sent.path);
    }

    // Headers that came in time do not save a body that stopped coming.
    void anAnswerThatStopsHalfwayFails()
    {
        Fixture f;
        const Call &sent = callNamed(QStringLiteral("edge function"));
        f.server.reply(sent.method, sent.path, {.body = R"({"success":true})", .pace = giveUpAfter});
        const Outcome outcome = run(f.server, f.client, sent);
        QVERIFY2(outcome.failure, "the request succeeded");
        QVERIFY(supabase::isNetworkFailure(outcome.failure));
        QVERIFY2(outcome.took < giveUpAfter - 1s, qPrintable(QString::number(outcome.took.count())));
    }

    // Bytes that keep coming are progress: an answer that takes several times the limit in all,
    // but never pauses for a tenth of it, is read whole.
    void aSlowAnswerThatKeepsComingIsReadWhole_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("body");
        QTest::newRow("edge function") << "edge function" << R"({"success":true,"data":{}})";
        QTest::newRow("table read") << "table read" << R"([{"id":"r1","file":"회의"}])";
    }
    void aSlowAnswerThatKeepsComingIsReadWhole()
    {
        QFETCH(QString, call);
        QFETCH(QString, body);
        const std::chrono::milliseconds limit = 1s;
        Fixture f(limit);
        const std::string text = body.toStdString();
        f.server.reply(callNamed(call).method, callNamed(call).path, {.body = text, .pace = limit / 10});

        Json answer;
        QElapsedTimer clock;
        clock.start();
        if (call == QLatin1String("table read"))
            answer = await(f.client.from(QStringLiteral("cloud_recording_objects")).select().execute());
        else
            answer = await(f.client.functions().invoke(QStringLiteral("cloud-recording-upload"), Json{{"action", "x"}}));
        QCOMPARE(QString::fromStdString(answer.dump()), QString::fromStdString(Json::parse(text).dump()));
        QVERIFY2(clock.elapsed() > 2 * limit.count(), qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(StallsTest)
#include "test_stalls.moc"
