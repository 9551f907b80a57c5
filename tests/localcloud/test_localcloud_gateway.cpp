// What every request meets first: the Host check, the body limits, the order of the checks,
// the time a request may take to arrive, connections that wait, and who may read the outbox.

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

#include "cloud_test_util.h"
#include "raw_connections.h"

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

    // A connection waiting for its next request holds no worker: there are more of these
    // than the cloud has workers. They are still open once the new client has its answer, and
    // end when idle past the keep-alive time.
    void aNewClientIsAnsweredWhileHundredsOfIdleConnectionsWait()
    {
        constexpr int kIdle = 300;
        std::vector<std::unique_ptr<RawConnection>> idle;
        for (int i = 0; i < kIdle; ++i) {
            idle.push_back(std::make_unique<RawConnection>(cloud.port()));
            QVERIFY(idle.back()->connected());
        }
        QCOMPARE(cloud.request("GET", "/site", {}, {}, 30000).status, 200);
        const auto closed = [&] {
            return std::count_if(idle.begin(), idle.end(), [](const auto &connection) { return connection->closedByCloud(); });
        };
        QCOMPARE(closed(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(closed(), kIdle, 20000);
    }

    // Keep-alive clients that send a request every second keep their connections open for
    // good; there are more of them than the cloud has workers, and each is answered every time.
    void keepAliveClientsThatComeBackNowAndThenAreAllAnswered()
    {
        constexpr int kClients = 150;
        std::vector<std::unique_ptr<RawConnection>> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.push_back(std::make_unique<RawConnection>(cloud.port()));
            QVERIFY(clients.back()->connected());
        }
        const QByteArray request = "GET /site HTTP/1.1\r\nHost: " + hostHeader() + "\r\n\r\n";
        for (int round = 0; round < 3; ++round) {
            for (const auto &client : clients)
                QVERIFY(client->send(request));
            const auto answers = awaitAnswers(clients, 20000);
            const auto answered = std::count_if(answers.begin(), answers.end(),
                                                [](const QByteArray &answer) { return answer.startsWith("HTTP/1.1 200"); });
            QCOMPARE(answered, kClients);
            QTest::qWait(1000);
        }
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

    // A body sent in chunks declares no length: it is measured as it comes, and refused as soon as
    // it passes its route's limit. None of these bodies ever ends; the answer must not wait for it.
    void chunkedBodiesAreRefusedAsTheyPassTheirLimit_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        const QByteArray rpc = "/rest/v1/rpc/get_app_release_gate";
        QByteArray smallChunks;
        for (int i = 0; i < 70; ++i)
            smallChunks += "400\r\n" + QByteArray(1024, ' ') + "\r\n";
        QTest::newRow("one chunk beyond 64 KiB") << rpc << "11000\r\n" + QByteArray(1000, ' ') << 413;
        QTest::newRow("1 KiB chunks past 64 KiB") << rpc << smallChunks << 413;
        QTest::newRow("a picture chunk beyond 5 MB") << QByteArray("/storage/v1/object/avatars/u/a.png")
                                                     << "520000\r\n" + QByteArray(1000, 'x') << 413;
        QTest::newRow("a chunk size line that never ends") << rpc << "10;" + QByteArray(100 * 1024, 'e') << 400;
    }

    void chunkedBodiesAreRefusedAsTheyPassTheirLimit()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const RawAnswer answer = readRawAnswer(
            cloud.raw("POST " + target + " HTTP/1.1\r\nHost: " + hostHeader() + "\r\napikey: " + keyOf(cloud)
                          + "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n" + body,
                      3000));
        QCOMPARE(answer.status, status);
        if (status == 413) {
            QCOMPARE(answer.header("Connection"), QByteArray("close"));
            JCOMPARE(bodyJson({0, answer.body, {}}), Json({{"message", "Payload too large"}}));
        }
    }

    // 120 bodies of 5 MB like this one were once all read before the 401, close to a gigabyte.
    void aChunkedBodyWithoutTheKeyIsRefusedUnread()
    {
        const RawAnswer answer = readRawAnswer(
            cloud.raw("POST /rest/v1/rpc/get_app_release_gate HTTP/1.1\r\nHost: " + hostHeader()
                          + "\r\nTransfer-Encoding: chunked\r\n\r\n1000\r\n" + QByteArray(100, ' '),
                      3000));
        QCOMPARE(answer.status, 401);
        QCOMPARE(answer.header("Connection"), QByteArray("close"));
    }

    // The chunk framing is followed exactly: the request after a chunked body is read as one.
    void chunkedBodiesWithinTheLimitAreRead()
    {
        const QByteArray json = R"({"email":"nobody@corvanta.test","password":"wrong-pass1!"})";
        const QByteArray chunked = QByteArray::number(10, 16) + ";note=first\r\n" + json.left(10) + "\r\n"
            + QByteArray::number(json.size() - 10, 16) + "\r\n" + json.mid(10) + "\r\n0\r\n\r\n";
        const QByteArray bytes = cloud.raw(
            "POST /auth/v1/token?grant_type=password HTTP/1.1\r\nHost: " + hostHeader() + "\r\napikey: " + keyOf(cloud)
            + "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked
            + "GET /site HTTP/1.1\r\nHost: " + hostHeader() + "\r\nConnection: close\r\n\r\n");
        const RawAnswer signIn = readRawAnswer(bytes);
        QCOMPARE(signIn.status, 400);
        JCOMPARE(bodyJson({0, signIn.body.left(signIn.header("Content-Length").toInt()), {}})["error_code"],
                 "invalid_credentials");
        QCOMPARE(readRawAnswer(signIn.body.mid(signIn.header("Content-Length").toInt())).status, 200);
    }

    // The server library would read these up to the client's close (another transfer coding),
    // or inflate them past any limit their length meets (a compressed body).
    void bodiesTheCloudCannotBoundAreRefusedUnread_data()
    {
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        const QByteArray inflated = QByteArray(R"({"email":"demo@corvanta.test","password":")")
            + QByteArray(2 * 1024 * 1024, 'x') + "\"}";
        const QByteArray compressed = qCompress(inflated, 9).mid(4);   // a zlib stream: "deflate"
        QTest::newRow("another transfer coding") << QByteArray("Transfer-Encoding: gzip\r\n") << QByteArray(1000, 'x') << 400;
        QTest::newRow("chunked after another coding")
            << QByteArray("Transfer-Encoding: gzip, chunked\r\n") << QByteArray("10\r\n") << 400;
        QTest::newRow("compressed, 2 MB inflated")
            << "Content-Encoding: deflate\r\nContent-Length: " + QByteArray::number(compressed.size()) + "\r\n" << compressed
            << 415;
    }

    void bodiesTheCloudCannotBoundAreRefusedUnread()
    {
        QFETCH(QByteArray, headers);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const RawAnswer answer = readRawAnswer(cloud.raw("POST /auth/v1/token?grant_type=password HTTP/1.1\r\nHost: "
                                                             + hostHeader() + "\r\napikey: " + keyOf(cloud)
                                                             + "\r\nContent-Type: application/json\r\n" + headers
                                                             + "\r\n" + body,
                                                         3000));
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.header("Connection"), QByteArray("close"));
        QVERIFY(!answer.body.contains("access_token"));
    }

    // A request declares its body's length or sends it in chunks; one that does neither has
    // none, and what follows it is the next request rather than a body read until the client
    // closes.
    void aBodyOfNoDeclaredLengthIsEmpty()
    {
        const QByteArray bytes = cloud.raw("POST /auth/v1/token?grant_type=password HTTP/1.1\r\nHost: " + hostHeader()
                                               + "\r\napikey: " + keyOf(cloud) + "\r\n\r\nGET /site HTTP/1.1\r\nHost: "
                                               + hostHeader() + "\r\nConnection: close\r\n\r\n",
                                           3000);
        const RawAnswer signIn = readRawAnswer(bytes);
        QCOMPARE(signIn.status, 400);
        const int length = signIn.header("Content-Length").toInt();
        JCOMPARE(bodyJson({0, signIn.body.left(length), {}})["error_code"], "validation_failed");
        QCOMPARE(readRawAnswer(signIn.body.mid(length)).status, 200);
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
    QByteArray hostHeader() const
    {
        return "127.0.0.1:" + QByteArray::number(cloud.port());
    }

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
