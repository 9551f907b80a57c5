#include <QTest>

#include "await.h"
#include "stub_server.h"
#include "supabase/client.h"

using supabase::Client;
using supabase::Json;
using supabase::NetworkException;
using supabase::PostgrestException;

namespace {

// Longer than what is decoded at once: such answers are decoded on a worker thread.
const std::string quarterMegabyte(300 * 1024, 'x');

struct Fixture {
    StubServer server;
    Client client{server.url(), QStringLiteral("anon-key")};
};

} // namespace

class DatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void tableReadCarriesColumnsFiltersOrderAndLimit()
    {
        Fixture f;
        f.server.reply("GET", "/rest/v1/cloud_recording_objects", {200, R"([{"id":"r1"},{"id":"r2"}])"});
        const Json rows = await(f.client.from("cloud_recording_objects")
                                    .select("id,file_name,size_bytes")
                                    .eq("status", "active")
                                    .eq("object_type", "audio")
                                    .order("recorded_at")
                                    .order("created_at")
                                    .limit(100)
                                    .execute());
        QCOMPARE(rows.size(), size_t(2));

        const auto request = f.server.last();
        QCOMPARE(request.method, std::string("GET"));
        QCOMPARE(request.target, std::string("/rest/v1/cloud_recording_objects?select=id%2Cfile_name%2Csize_bytes"
                                             "&status=eq.active&object_type=eq.audio"
                                             "&order=recorded_at.desc.nullslast%2Ccreated_at.desc.nullslast&limit=100"));
        QCOMPARE(request.header("apikey"), std::string("anon-key"));
        QCOMPARE(request.header("Authorization"), std::string("Bearer anon-key"));
        QVERIFY(request.body.empty());
    }

    void orderTermsAndColumnLists_data()
    {
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<bool>("nullsFirst");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("select");
        QTest::newRow("desc, nulls last; spaces dropped")
            << false << false << "display_name, avatar_url, email" << "t.desc.nullslast" << "display_name,avatar_url,email";
        QTest::newRow("asc, nulls first; quoted spaces kept")
            << true << true << "\"full name\", id" << "t.asc.nullsfirst" << "\"full name\",id";
    }
    void orderTermsAndColumnLists()
    {
        QFETCH(bool, ascending);
        QFETCH(bool, nullsFirst);
        QFETCH(QString, columns);
        QFETCH(QString, order);
        QFETCH(QString, select);
        Fixture f;
        f.server.reply("GET", "/rest/v1/t", {200, "[]"});
        await(f.client.from("t").select(columns).order("t", ascending, nullsFirst).execute());
        QCOMPARE(QString::fromStdString(f.server.last().param("order")), order);
        QCOMPARE(QString::fromStdString(f.server.last().param("select")), select);
    }

    void filterValuesReachTheServerUnchanged()
    {
        Fixture f;
        f.server.reply("GET", "/rest/v1/user_profiles", {200, "[]"});
        const QString value = QStringLiteral("a+b&c=d#e f/김");
        await(f.client.from("user_profiles").eq("email", value).execute());
        QCOMPARE(QString::fromStdString(f.server.last().param("email")), "eq." + value);
    }

    // A read answers [] when nothing matches and an RPC answers JSON: an answer that is not
    // JSON (or a read's answer without a body) is broken, and must not pass for a value, such as
    // an empty table that would wipe a shown list.
    void brokenAnswerIsAFailure_data()
    {
        QTest::addColumn<bool>("rpc");
        QTest::addColumn<QString>("body");
        QTest::newRow("read: empty") << false << "";
        QTest::newRow("read: cut JSON") << false << "[{\"id\":1},{\"i";
        QTest::newRow("read: text") << false << "ok";
        QTest::newRow("rpc: cut JSON") << true << "{\"success\": tr";
        QTest::newRow("rpc: text") << true << "done";
        QTest::newRow("read: large text") << false << QString::fromStdString(quarterMegabyte);
        QTest::newRow("read: large cut JSON") << false << QString::fromStdString("[{\"name\":\"" + quarterMegabyte);
        QTest::newRow("rpc: large cut JSON") << true << QString::fromStdString("{\"name\":\"" + quarterMegabyte);
    }
    void brokenAnswerIsAFailure()
    {
        QFETCH(bool, rpc);
        QFETCH(QString, body);
        Fixture f;
        f.server.reply("GET", "/rest/v1/t", {200, body.toStdString()});
        f.server.reply("POST", "/rest/v1/rpc/f", {200, body.toStdString()});
        if (rpc)
            QVERIFY_THROWS_EXCEPTION(PostgrestException, await(f.client.rpc("f")));
        else
            QVERIFY_THROWS_EXCEPTION(PostgrestException, await(f.client.from("t").select().execute()));
    }

    // Answers of any size come back as the same values: rows, the one row, a function's answer.
    void largeAnswersReadWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("answer");
        const Json rows = Json::array({{{"id", "r1"}, {"file_name", quarterMegabyte + "회의"}, {"size_bytes", 1.0}},
                                       {{"id", "r2"}, {"file_name", "짧은 이름"}, {"size_bytes", 2}}});
        const Json one = Json::array({{{"display_name", quarterMegabyte}}});
        const Json object = {{"success", true}, {"data", {{"productName", quarterMegabyte}}}};
        QTest::newRow("rows") << "read" << QString::fromStdString(rows.dump());
        QTest::newRow("one row") << "one" << QString::fromStdString(one.dump());
        QTest::newRow("function") << "rpc" << QString::fromStdString(object.dump());
    }
    void largeAnswersReadWhole()
    {
        QFETCH(QString, kind);
        QFETCH(QString, answer);
        Fixture f;
        f.server.reply("GET", "/rest/v1/t", {200, answer.toStdString()});
        f.server.reply("POST", "/rest/v1/rpc/f", {200, answer.toStdString()});
        const Json expected = Json::parse(answer.toStdString());
        if (kind == QLatin1String("read"))
            QVERIFY(await(f.client.from("t").execute()) == expected);
        else if (kind == QLatin1String("one"))
            QVERIFY(await(f.client.from("t").maybeSingle()) == expected.front());
        else
            QVERIFY(await(f.client.rpc("f")) == expected);
    }

    void atMostOneRow_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected"); // empty: PostgrestException
        QTest::newRow("no row") << "[]" << "null";
        QTest::newRow("one row") << R"([{"display_name":"김"}])" << R"({"display_name":"김"})";
        QTest::newRow("two rows") << "[{},{}]" << "";
        QTest::newRow("not a list") << R"({"id":1})" << "";
    }
    void atMostOneRow()
    {
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        Fixture f;
        f.server.reply("GET", "/rest/v1/user_profiles", {200, answer.toStdString()});
        auto read = [&] { return await(f.client.from("user_profiles").select("display_name").eq("id", "u1").maybeSingle()); };
        if (expected.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(PostgrestException, read());
            return;
        }
        QCOMPARE(QString::fromStdString(read().dump()), expected);
        QCOMPARE(f.server.last().param("id"), std::string("eq.u1"));
    }

    void twoRowsForOneFailWithTheServersCode()
    {
        Fixture f;
        f.server.reply("GET", "/rest/v1/t", {200, "[{},{},{}]"});
        try {
            await(f.client.from("t").maybeSingle());
            QFAIL("no exception");
        } catch (const PostgrestException &error) {
            QCOMPARE(error.code(), std::string("PGRST116"));
            QCOMPARE(error.details(), std::string("Results contain 3 rows, application/vnd.pgrst.object+json requires 1 row"));
        }
    }

    void refusalsBecomePostgrestExceptions_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("hint");
        QTest::newRow("server error object")
            << 403 << R"({"code":"42501","details":null,"hint":"grant it","message":"permission denied for table t"})"
            << "permission denied for table t" << "42501" << "" << "grant it";
        QTest::newRow("object without message") << 400 << R"({"code":"PGRST100","details":{"at":3}})" << "Bad Request"
                                                << "PGRST100" << R"({"at":3})" << "";
        QTest::newRow("plain text") << 502 << "bad gateway" << "bad gateway" << "502" << "Bad Gateway" << "";
        QTest::newRow("empty body") << 500 << "" << "Internal Server Error" << "500" << "Internal Server Error" << "";
        QTest::newRow("large error object")
            << 400 << QString::fromStdString(R"({"code":"PGRST100","message":")" + quarterMegabyte + R"("})")
            << QString::fromStdString(quarterMegabyte) << "PGRST100" << "" << "";
        QTest::newRow("large plain text") << 502 << QString::fromStdString(quarterMegabyte)
                                          << QString::fromStdString(quarterMegabyte) << "502" << "Bad Gateway" << "";
    }
    void refusalsBecomePostgrestExceptions()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, message);
        QFETCH(QString, code);
        QFETCH(QString, details);
        QFETCH(QString, hint);
        Fixture f;
        f.server.reply("GET", "/rest/v1/t", {status, body.toStdString()});
        f.server.reply("POST", "/rest/v1/rpc/f", {status, body.toStdString()});
        for (int call = 0; call < 2; ++call) {
            try {
                if (call == 0)
                    await(f.client.from("t").execute());
                else
                    await(f.client.rpc("f"));
                QFAIL("no exception");
            } catch (const PostgrestException &error) {
                QCOMPARE(QString::fromStdString(error.message()), message);
                QCOMPARE(QString::fromStdString(error.code()), code);
                QCOMPARE(QString::fromStdString(error.details()), details);
                QCOMPARE(QString::fromStdString(error.hint()), hint);
            }
        }
    }

    void rpcPostsItsParameters_data()
    {
        QTest::addColumn<QString>("params"); // empty: none given
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("with parameters") << R"({"p_platform":"macos"})" << R"({"p_platform":"macos"})"
                                         << R"({"success":true,"data":{"latestVersion":1.0}})"
                                         << R"({"success":true,"data":{"latestVersion":1.0}})";
        QTest::newRow("without parameters") << "" << "{}" << "[1,2]" << "[1,2]";
        QTest::newRow("empty answer") << "" << "{}" << "" << "null";
    }
    void rpcPostsItsParameters()
    {
        QFETCH(QString, params);
        QFETCH(QString, sent);
        QFETCH(QString, answer);
        QFETCH(QString, decoded);
        Fixture f;
        f.server.reply("POST", "/rest/v1/rpc/get_app_release_gate", {200, answer.toStdString()});
        const Json result = params.isEmpty()
                                ? await(f.client.rpc("get_app_release_gate"))
                                : await(f.client.rpc("get_app_release_gate", Json::parse(params.toStdString())));
        QCOMPARE(QString::fromStdString(result.dump()), decoded);
        const auto request = f.server.last();
        QCOMPARE(request.method, std::string("POST"));
        QCOMPARE(request.target, std::string("/rest/v1/rpc/get_app_release_gate"));
        QCOMPARE(request.header("Content-Type"), std::string("application/json"));
        QCOMPARE(QString::fromStdString(request.body), sent);
    }

    void unreachableServerIsANetworkException()
    {
        Client client(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("anon-key"));
        QVERIFY_THROWS_EXCEPTION(NetworkException, await(client.rpc("f")));
        QVERIFY_THROWS_EXCEPTION(NetworkException, await(client.from("t").execute()));
    }
};

QTEST_GUILESS_MAIN(DatabaseTest)
#include "test_database.moc"
