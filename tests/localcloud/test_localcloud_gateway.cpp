// What every request meets first: the Host check, the body limits, the order of the checks,
// the time a request may take to arrive, and who may read the outbox.

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <vector>

#include "cloud_test_util.h"

class TestLocalCloudGateway : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(cloud.start(), qPrintable(cloud.errorString()));
    }

    // A page that reaches the port through a name of its own (DNS rebinding) sends that name.
    void onlyTheLoopbackHostIsAnswered_data()
    {
        QTest::addColumn<QByteArray>("host");   // "%1" stands for the port; empty: no Host header
        QTest::addColumn<int>("status");
        QTest::newRow("address and port") << QByteArray("127.0.0.1:%1") << 200;
        QTest::newRow("loopback name") << QByteArray("localhost:%1") << 200;
        QTest::newRow("name in capitals") << QByteArray("LocalHost:%1") << 200;
        QTest::newRow("another name") << QByteArray("rebound.example:%1") << 421;
        QTest::newRow("another port") << QByteArray("127.0.0.1:1") << 421;
        QTest::newRow("no port") << QByteArray("127.0.0.1") << 421;
        QTest::newRow("another loopback address") << QByteArray("127.0.0.2:%1") << 421;
        QTest::newRow("loopback name as a suffix") << QByteArray("localhost.rebound.example:%1") << 421;
        QTest::newRow("no Host") << QByteArray() << 400;
    }

    void onlyTheLoopbackHostIsAnswered()
    {
        QFETCH(QByteArray, host);
        QFETCH(int, status);
        QByteArray request = "GET /site HTTP/1.1\r\nConnection: close\r\n";
        if (!host.isEmpty())
            request += "Host: " + QString::fromLatin1(host).arg(cloud.port()).toLatin1() + "\r\n";
        const RawAnswer answer = readRawAnswer(cloud.raw(request + "\r\n"));
        QCOMPARE(answer.status, status);
        if (status != 200)
            QVERIFY(bodyJson({0, answer.body, {}})["message"].is_string());
    }

    // The server library answers a Range header it cannot parse by itself, before any handler
    // runs; the cloud keeps the header from it, so that such a request meets the Host check too.
    void aRangeHeaderMeetsTheHostCheckLikeAnyOther_data()
    {
        QTest::addColumn<QByteArray>("host");   // "%1" stands for the port
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::newRow("not a byte range, another name") << QByteArray("rebound.example:%1") << QByteArray("bytes=abc") << 421;
        QTest::newRow("another unit, another name") << QByteArray("rebound.example:%1") << QByteArray("items=0-5") << 421;
        QTest::newRow("not a byte range, loopback") << QByteArray("127.0.0.1:%1") << QByteArray("bytes=abc") << 200;
    }

    void aRangeHeaderMeetsTheHostCheckLikeAnyOther()
    {
        QFETCH(QByteArray, host);
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        const QByteArray hostHeader = QString::fromLatin1(host).arg(cloud.port()).toLatin1();
        const RawAnswer answer = readRawAnswer(
            cloud.raw("GET /site HTTP/1.1\r\nHost: " + hostHeader + "\r\nRange: " + range + "\r\nConnection: close\r\n\r\n"));
        QCOMPARE(answer.status, status);
    }

    // Each of these clients sends a byte of its request head now and then, always within the
    // time a single read waits; there are more of them than the cloud has workers.
    void clientsThatSendSlowlyCannotHoldEveryWorker()
    {
        constexpr int kSlowClients = 135;
        const QByteArray head = "GET /site HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(cloud.port())
            + "\r\nX-Slow: " + QByteArray(200, 'a');
        std::vector<std::unique_ptr<QTcpSocket>> slow;
        int sent = 0;
        const auto drip = [&] {
            for (const auto &socket : slow)
                socket->write(head.mid(sent, 1));
            ++sent;
        };
        for (int i = 0; i < kSlowClients; ++i) {
            slow.push_back(std::make_unique<QTcpSocket>());
            slow.back()->connectToHost(QHostAddress::LocalHost, cloud.port());
            QVERIFY(slow.back()->waitForConnected(5000));
        }
        drip();
        QTimer dripping;
        QObject::connect(&dripping, &QTimer::timeout, drip);
        dripping.start(1000);

        const auto reply = cloud.request("GET", "/site", {}, {}, 40000);
        QCOMPARE(reply.status, 200);
        QVERIFY(sent < head.size());   // the slow heads were still coming
    }

    void aRefusedHostReachesNoService()
    {
        const QByteArray body = R"({"email":"demo@corvanta.test","password":"corvanta-demo"})";
        const RawAnswer answer = readRawAnswer(cloud.raw(
            "POST /auth/v1/token?grant_type=password HTTP/1.1\r\nHost: rebound.example:" + QByteArray::number(cloud.port())
            + "\r\napikey: " + keyOf(cloud) + "\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body));
        QCOMPARE(answer.status, 421);
        QVERIFY(!answer.body.contains("access_token"));
    }

    // Refused from the declared length alone: the body is never sent here, and the answer
    // must not wait for it.
    void bodiesBeyondTheirRouteLimitAreRefusedUnread_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<qint64>("length");
        QTest::newRow("database function") << QByteArray("/rest/v1/rpc/get_app_release_gate") << qint64(64 * 1024 + 1);
        QTest::newRow("sign-in") << QByteArray("/auth/v1/token?grant_type=password") << qint64(60'000'000);
        QTest::newRow("edge function") << QByteArray("/functions/v1/password-reset-code") << qint64(1'000'000);
        QTest::newRow("picture beyond 5 MB") << QByteArray("/storage/v1/object/avatars/u/a.png") << qint64(6 * 1024 * 1024);
    }

    void bodiesBeyondTheirRouteLimitAreRefusedUnread()
    {
        QFETCH(QByteArray, target);
        QFETCH(qint64, length);
        const RawAnswer answer = readRawAnswer(cloud.raw(
            "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(cloud.port()) + "\r\napikey: "
                + keyOf(cloud) + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(length)
                + "\r\n\r\n",
            3000));
        QCOMPARE(answer.status, 413);
        QCOMPARE(answer.header("Connection"), QByteArray("close"));
    }

    // A body sent in chunks declares no length; it is measured once read.
    void aChunkedBodyBeyondTheLimitIsRefused()
    {
        const QByteArray json = "{\"p_platform\":\"macos\"" + QByteArray(70 * 1024, ' ') + "}";
        const RawAnswer answer = readRawAnswer(cloud.raw(
            "POST /rest/v1/rpc/get_app_release_gate HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(cloud.port())
            + "\r\napikey: " + keyOf(cloud) + "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n"
            + "Connection: close\r\n\r\n" + QByteArray::number(json.size(), 16) + "\r\n" + json + "\r\n0\r\n\r\n"));
        QCOMPARE(answer.status, 413);
        JCOMPARE(bodyJson({0, answer.body, {}})["code"], "payload_too_large");
    }

    void aBadTokenIsRefusedBeforeItsBodyIsRead()
    {
        const auto reply = rpc(cloud, "get_my_quillon", Json::object(), "forged.token.value");
        QCOMPARE(reply.status, 401);
        const auto unparsable = cloud.request("POST", "/rest/v1/rpc/get_my_quillon", "{oops",
                                              clientHeaders(cloud, "forged.token.value"));
        QCOMPARE(unparsable.status, 401);
    }

    void theOutboxIsPartOfTheControlSurface()
    {
        QCOMPARE(cloud.request("GET", "/__outbox").status, 200);
        LocalCloudProcess plain({"--seed-demo", "none"}, false);
        QVERIFY2(plain.start(), qPrintable(plain.errorString()));
        QCOMPARE(plain.request("POST", "/auth/v1/signup", R"({"email":"plain@corvanta.test","password":"plain-pass1!"})",
                               clientHeaders(plain))
                     .status,
                 200);
        const auto listed = plain.request("GET", "/__outbox?to=plain%40corvanta.test");
        QCOMPARE(listed.status, 404);
        QVERIFY(!listed.body.contains("verify?token="));
    }

    // The mails carry codes that open accounts: only their owner may read the files.
    void outboxFilesAreTheOwnersAlone()
    {
        signUp("owner@corvanta.test");
        const QString outbox = cloud.dataDir() + "/outbox";
        QCOMPARE(QFileInfo(outbox).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::Permissions());
        const QStringList mails = QDir(outbox).entryList({"*.json"}, QDir::Files);
        QVERIFY(!mails.isEmpty());
        for (const QString &mail : mails)
            QCOMPARE(QFileInfo(outbox + "/" + mail).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner
                                                                      | QFile::ReadUser | QFile::WriteUser),
                     QFile::Permissions());
    }

    void outboxCommandPrintsTheStoredMails()
    {
        signUp("reader@corvanta.test");
        signUp("reader@corvanta.test");
        const auto printed = outboxCommand({"--to", "Reader@corvanta.test"});
        QCOMPARE(printed.first, 0);
        const Json mails = Json::parse(printed.second.toStdString(), nullptr, false);
        QCOMPARE(mails.size(), 2u);
        JCOMPARE(mails, Json::parse(cloud.outboxFor("reader@corvanta.test").toStdString()));
        QVERIFY(mails[1]["link"].get<std::string>().find("/auth/v1/verify?token=") != std::string::npos);

        QCOMPARE(Json::parse(outboxCommand({"--to", "nobody@corvanta.test"}).second.toStdString()).dump(), "[]");
        QVERIFY(Json::parse(outboxCommand({}).second.toStdString()).size() >= 2);
        QCOMPARE(outboxCommand({"--port", "1"}).first, 2);
    }

    // A second cloud on the same port would take part of the connections with data of its own.
    void aSecondInstanceCannotShareThePort()
    {
        QTemporaryDir otherData;
        QProcess second;
        second.start(qEnvironmentVariable("CORVANTA_BUILD_DIR") + "/bin/corvanta-localcloud",
                     {"--port", QString::number(cloud.port()), "--data-dir", otherData.path(), "--seed-demo", "none"});
        const bool ended = second.waitForFinished(10000);
        if (!ended) {
            second.kill();
            second.waitForFinished();
        }
        QVERIFY2(ended, "the second instance is listening");
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(second.readAllStandardError().contains("cannot listen"));
    }

private:
    void signUp(const std::string &email)
    {
        QCOMPARE(cloud.request("POST", "/auth/v1/signup", dump({{"email", email}, {"password", "signed-up1!"}}),
                               clientHeaders(cloud))
                     .status,
                 200);
    }

    // Runs "corvanta-localcloud outbox" on the cloud's data folder: exit code and stdout.
    QPair<int, QByteArray> outboxCommand(const QStringList &arguments)
    {
        QProcess program;
        program.start(qEnvironmentVariable("CORVANTA_BUILD_DIR") + "/bin/corvanta-localcloud",
                      QStringList{"outbox", "--data-dir", cloud.dataDir()} + arguments);
        if (!program.waitForFinished(10000))
            return {-1, {}};
        return {program.exitCode(), program.readAllStandardOutput()};
    }

    // Several mails go to one address here.
    LocalCloudProcess cloud{{"--seed-demo", "none", "--mail-interval", "0"}};
};

QTEST_GUILESS_MAIN(TestLocalCloudGateway)
#include "test_localcloud_gateway.moc"
