#include <QTest>

#include "await.h"
#include "stub_server.h"
#include "supabase/client.h"

using supabase::Client;
using supabase::FunctionException;
using supabase::Json;
using supabase::NetworkException;

namespace {

struct Fixture {
    StubServer server;
    Client client{server.url(), QStringLiteral("anon-key")};
};

} // namespace

class FunctionsTest : public QObject {
    Q_OBJECT

private slots:
    void invokePostsJson()
    {
        Fixture f;
        f.server.reply("POST", "/functions/v1/cloud-recording-upload",
                       {200, R"({"success":true,"data":{"audioUrl":"/audio/b.mp3"}})"});
        const Json body{{"action", "get_audio_url"}, {"recordingId", "r1"}};
        const Json reply = await(f.client.functions().invoke("cloud-recording-upload", body));
        QVERIFY(reply["data"]["audioUrl"] == Json("/audio/b.mp3"));

        const auto request = f.server.last();
        QCOMPARE(request.method, std::string("POST"));
        QCOMPARE(request.target, std::string("/functions/v1/cloud-recording-upload"));
        QCOMPARE(request.header("Content-Type"), std::string("application/json"));
        QCOMPARE(request.header("apikey"), std::string("anon-key"));
        QCOMPARE(request.header("Authorization"), std::string("Bearer anon-key"));
        QCOMPARE(request.body, std::string(R"({"action":"get_audio_url","recordingId":"r1"})"));
    }

    void invokeWithoutBodySendsNone()
    {
        Fixture f;
        f.server.reply("POST", "/functions/v1/sync-membership", {200, R"({"success":true})"});
        await(f.client.functions().invoke("sync-membership"));
        const auto request = f.server.last();
        QVERIFY(request.body.empty());
        QVERIFY(!request.hasHeader("Content-Type"));
    }

    void successfulAnswersAreDecoded_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("json object") << R"({"a":1})" << "application/json" << R"({"a":1})";
        QTest::newRow("plain text") << "hello" << "text/plain" << "\"hello\"";
        QTest::newRow("empty") << "" << "application/json" << "null";
        QTest::newRow("broken json") << "{\"a\":" << "application/json" << "\"{\\\"a\\\":\"";
    }
    void successfulAnswersAreDecoded()
    {
        QFETCH(QString, answer);
        QFETCH(QString, contentType);
        QFETCH(QString, decoded);
        Fixture f;
        f.server.reply("POST", "/functions/v1/fn", {200, answer.toStdString(), contentType.toStdString()});
        QCOMPARE(QString::fromStdString(await(f.client.functions().invoke("fn")).dump()), decoded);
    }

    void hostileNestingIsKeptAsText()
    {
        Fixture f;
        const std::string deep = std::string(100000, '[') + std::string(100000, ']');
        f.server.reply("POST", "/functions/v1/ok", {200, deep});
        f.server.reply("POST", "/functions/v1/bad", {500, deep});
        const Json reply = await(f.client.functions().invoke("ok"));
        QVERIFY(reply.is_string());
        QCOMPARE(reply.get<std::string>().size(), deep.size());
        QVERIFY_THROWS_EXCEPTION(FunctionException, await(f.client.functions().invoke("bad")));

        const std::string nested = std::string(512, '[') + std::string(512, ']');
        f.server.reply("POST", "/functions/v1/ok", {200, nested});
        QVERIFY(await(f.client.functions().invoke("ok")).is_array());
    }

    void statusesOutside2xxFail_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("reason");
        QTest::newRow("conflict with message") << 409 << R"({"success":false,"message":"금액이 바뀌었습니다"})"
                                               << R"({"success":false,"message":"금액이 바뀌었습니다"})" << "Conflict";
        QTest::newRow("server error text") << 500 << "boom" << "\"boom\"" << "Internal Server Error";
        QTest::newRow("redirect is not a success") << 302 << "" << "null" << "Found";
        QTest::newRow("bad request, empty") << 400 << "" << "null" << "Bad Request";
    }
    void statusesOutside2xxFail()
    {
        QFETCH(int, status);
        QFETCH(QString, answer);
        QFETCH(QString, details);
        QFETCH(QString, reason);
        Fixture f;
        f.server.reply("POST", "/functions/v1/stripe-checkout", {status, answer.toStdString()});
        try {
            await(f.client.functions().invoke("stripe-checkout", Json{{"plan", "pro"}}));
            QFAIL("no exception");
        } catch (const FunctionException &error) {
            QCOMPARE(error.status(), status);
            QCOMPARE(QString::fromStdString(error.details().dump()), details);
            QCOMPARE(QString::fromStdString(error.reasonPhrase()), reason);
            QVERIFY(std::string(error.what()).find(std::to_string(status)) != std::string::npos);
        }
    }

    void unreachableServerIsANetworkException()
    {
        Client client(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("anon-key"));
        QVERIFY_THROWS_EXCEPTION(NetworkException, await(client.functions().invoke("fn")));
    }
};

QTEST_GUILESS_MAIN(FunctionsTest)
#include "test_functions.moc"
