#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <future>

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "channels/single_instance.h"
#include "stale_socket.h"

namespace {

// The hand-over blocks, so it runs on its own thread while this one serves.
SingleInstance::HandOver handOverWhileServing(const QStringList &urls, const QString &path)
{
    auto pending = std::async(std::launch::async, [=] { return SingleInstance::handOver(urls, path, 3000); });
    while (pending.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return pending.get();
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString socketIn(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

private slots:
    void secondLaunchHandsItsUrlsToTheFirst()
    {
        SingleInstance first;
        const QString path = socketIn("live");
        QVERIFY(first.listen(path));
        QSignalSpy received(&first, &SingleInstance::urlsReceived);
        const QStringList urls{"corvantaai://login-callback?code=1#access_token=한글", "x://y"};
        QCOMPARE(handOverWhileServing(urls, path), SingleInstance::HandOver::Delivered);
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().first().toStringList(), urls);
        QCOMPARE(handOverWhileServing({}, path), SingleInstance::HandOver::Delivered);
        QTRY_COMPARE(received.size(), 2);

        SingleInstance second;
        QVERIFY(!second.listen(path)); // a live instance keeps its socket
    }

    // Any program of the user can write to the socket: what it hands over is taken only as far
    // as launch arguments would be.
    void handedOverTextsThatAreNoLinksOrTooLongAreLeftOut()
    {
        SingleInstance instance;
        const QString path = socketIn("filtered");
        QVERIFY(instance.listen(path));
        QSignalSpy received(&instance, &SingleInstance::urlsReceived);
        const QString longest = QStringLiteral("corvantaai://login-callback#error_description=")
                                    .leftJustified(maxLaunchUrlLength, QLatin1Char('a'));
        const QStringList links{"corvantaai://payment-return?n=1", longest};
        QCOMPARE(handOverWhileServing({QString(), links[0], longest + QLatin1Char('a'), "--help", longest}, path),
                 SingleInstance::HandOver::Delivered);
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().first().toStringList(), links);
    }

    void nobodyListeningIsNoRunningInstance()
    {
        QCOMPARE(SingleInstance::handOver({"corvantaai://x"}, socketIn("absent"), 1000),
                 SingleInstance::HandOver::NoRunningInstance);
        QVERIFY(makeStaleSocket(socketIn("stale")));
        QCOMPARE(SingleInstance::handOver({"corvantaai://x"}, socketIn("stale"), 1000),
                 SingleInstance::HandOver::NoRunningInstance);
    }

    void staleSocketIsReplaced()
    {
        const QString path = socketIn("left-behind");
        QVERIFY(makeStaleSocket(path));
        SingleInstance instance;
        QVERIFY(instance.listen(path));
        QSignalSpy received(&instance, &SingleInstance::urlsReceived);
        QCOMPARE(handOverWhileServing({"corvantaai://after-crash"}, path), SingleInstance::HandOver::Delivered);
        QTRY_COMPARE(received.size(), 1);
    }

    void garbledMessagesAreDroppedAndServingGoesOn_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("wrong magic") << QByteArray::fromHex("0000000800000000" "00000000");
        QTest::newRow("size beyond limit") << QByteArray::fromHex("7fffffff434f5256");
        QTest::newRow("count beyond content") << QByteArray::fromHex("00000008434f5256ffffffff");
        QTest::newRow("url beyond content") << QByteArray::fromHex("0000000c434f5256000000010000ffff");
        QTest::newRow("trailing bytes") << QByteArray::fromHex("00000009434f52560000000001");
    }

    void garbledMessagesAreDroppedAndServingGoesOn()
    {
        QFETCH(QByteArray, message);
        SingleInstance instance;
        const QString path = socketIn("garbled");
        QVERIFY(instance.listen(path));
        QSignalSpy received(&instance, &SingleInstance::urlsReceived);
        QLocalSocket client;
        client.connectToServer(path);
        QVERIFY(client.waitForConnected(1000));
        client.write(message);
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(client.bytesAvailable(), 0); // no receipt
        QCOMPARE(received.size(), 0);
        QCOMPARE(handOverWhileServing({"corvantaai://still-served"}, path), SingleInstance::HandOver::Delivered);
    }

    void socketLivesInTheUsersPrivateRuntimeFolder()
    {
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        QTemporaryDir runtime;
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QCOMPARE(SingleInstance::socketPath(), runtime.filePath(QStringLiteral("corvanta-ai-%1").arg(::getuid())));
        // A runtime folder others can enter is not trusted.
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0777);
        QVERIFY(!SingleInstance::socketPath().startsWith(runtime.path()));
        qputenv("XDG_RUNTIME_DIR", saved);
    }

    void launchArgumentsThatAreUrls_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("urls");
        QTest::newRow("none") << QStringList{"corvanta-ai"} << QStringList{};
        QTest::newRow("one url") << QStringList{"corvanta-ai", "corvantaai://login-callback#a=1"}
                                 << QStringList{"corvantaai://login-callback#a=1"};
        QTest::newRow("options and paths left out")
            << QStringList{"corvanta-ai", "--verbose", "/home/u/file", "corvantaai://a", "https://b.example/"}
            << QStringList{"corvantaai://a", "https://b.example/"};
        const QString longest = QStringLiteral("corvantaai://login-callback#error_description=")
                                    .leftJustified(maxLaunchUrlLength, QLatin1Char('a'));
        QTest::newRow("links up to 64 KiB") << QStringList{"corvanta-ai", longest} << QStringList{longest};
        QTest::newRow("longer links left out")
            << QStringList{"corvanta-ai", longest + QLatin1Char('a'), "corvantaai://a"} << QStringList{"corvantaai://a"};
    }

    void launchArgumentsThatAreUrls()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, urls);
        QCOMPARE(launchUrls(arguments), urls);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
