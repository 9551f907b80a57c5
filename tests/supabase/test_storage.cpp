#include <QTest>

#include "await.h"
#include "stub_server.h"
#include "supabase/client.h"

using supabase::Client;
using supabase::FileOptions;
using supabase::NetworkException;
using supabase::StorageException;

namespace {

struct Fixture {
    StubServer server;
    Client client{server.url(), QStringLiteral("anon-key")};
};

} // namespace

class StorageTest : public QObject {
    Q_OBJECT

private slots:
    void uploadPostsTheBytesWithItsOptions()
    {
        Fixture f;
        f.server.reply("POST", "/storage/v1/object/avatars/u1/avatar_1700000000000.png",
                       {200, R"({"Key":"avatars/u1/avatar_1700000000000.png"})"});
        const QByteArray bytes("\x89PNG\r\n\x1a\n\0\xff", 10);
        await(f.client.storage().from("avatars").upload("u1/avatar_1700000000000.png", bytes,
                                                        FileOptions{"3600", true, "image/png"}));
        const auto request = f.server.last();
        QCOMPARE(request.method, std::string("POST"));
        QCOMPARE(request.target, std::string("/storage/v1/object/avatars/u1/avatar_1700000000000.png"));
        QCOMPARE(request.header("x-upsert"), std::string("true"));
        QCOMPARE(request.header("cache-control"), std::string("max-age=3600"));
        QCOMPARE(request.header("Content-Type"), std::string("image/png"));
        QCOMPARE(request.header("apikey"), std::string("anon-key"));
        QCOMPARE(request.header("Authorization"), std::string("Bearer anon-key"));
        QCOMPARE(QByteArray::fromStdString(request.body), bytes);
    }

    void uploadDefaults()
    {
        Fixture f;
        f.server.reply("POST", "/storage/v1/object/b/a b.jpg", {200, "{}"}); // the stub matches decoded paths
        await(f.client.storage().from("b").upload("//a b.jpg/", QByteArray("x")));
        const auto request = f.server.last();
        QCOMPARE(request.target, std::string("/storage/v1/object/b/a%20b.jpg"));
        QCOMPARE(request.header("x-upsert"), std::string("false"));
        QCOMPARE(request.header("cache-control"), std::string("max-age=3600"));
        QCOMPARE(request.header("Content-Type"), std::string("application/octet-stream"));
    }

    void refusalsBecomeStorageExceptions_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("storage error object")
            << 400 << R"({"statusCode":"403","error":"Unauthorized","message":"new row violates row-level security policy"})"
            << "new row violates row-level security policy";
        QTest::newRow("error only") << 404 << R"({"error":"Bucket not found"})" << "Bucket not found";
        QTest::newRow("plain text") << 413 << "too large" << "too large";
        QTest::newRow("empty") << 500 << "" << "Internal Server Error";
    }
    void refusalsBecomeStorageExceptions()
    {
        QFETCH(int, status);
        QFETCH(QString, answer);
        QFETCH(QString, message);
        Fixture f;
        f.server.reply("POST", "/storage/v1/object/avatars/u1/a.jpg", {status, answer.toStdString()});
        try {
            await(f.client.storage().from("avatars").upload("u1/a.jpg", QByteArray("x")));
            QFAIL("no exception");
        } catch (const StorageException &error) {
            QCOMPARE(QString::fromStdString(error.message()), message);
            QCOMPARE(error.status(), status);
        }
    }

    void unreachableServerIsANetworkException()
    {
        Client client(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("anon-key"));
        QVERIFY_THROWS_EXCEPTION(NetworkException, await(client.storage().from("avatars").upload("a", QByteArray("x"))));
    }

    void publicAddress_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        QTest::newRow("plain") << "u1/avatar_1.jpg"
                               << "https://p.example.co/storage/v1/object/public/avatars/u1/avatar_1.jpg";
        QTest::newRow("slashes cleaned") << "/u1//x.png/" << "https://p.example.co/storage/v1/object/public/avatars/u1/x.png";
        QTest::newRow("encoded") << "u1/사진 1.png"
                                 << "https://p.example.co/storage/v1/object/public/avatars/u1/%EC%82%AC%EC%A7%84%201.png";
    }
    void publicAddress()
    {
        QFETCH(QString, path);
        QFETCH(QString, url);
        Client client(QStringLiteral("https://p.example.co"), QStringLiteral("k"));
        QCOMPARE(client.storage().from("avatars").getPublicUrl(path), url);
    }
};

QTEST_GUILESS_MAIN(StorageTest)
#include "test_storage.moc"
