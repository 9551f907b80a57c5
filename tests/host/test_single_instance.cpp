#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "channels/single_instance.h"
#include "stale_socket.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of what its allocator has handed out; GCC ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The hand-over blocks, so it runs on its own thread while this one serves.
SingleInstance::HandOver handOverWhileServing(const QStringList &urls, const QString &path)
{
    auto pending = std::async(std::launch::async, [=] { return SingleInstance::handOver(urls, path, 3000); });
    while (pending.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return pending.get();
}

// What the process holds for its data now, in bytes: the resident set; under AddressSanitizer,
// whose quarantine keeps freed memory resident on purpose, what its allocator has handed out.
qint64 heldBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<qint64>(__sanitizer_get_current_allocated_bytes());
#else
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
#endif
}

// The largest message the program takes: one link of maxLaunchUrlLength bytes.
QByteArray largestMessage()
{
    QByteArray body = QByteArray::fromHex("434f5256" "00000001" "00010000");
    body += QByteArray(maxLaunchUrlLength, 'a');
    QByteArray message = QByteArray::fromHex("0001000c");
    return message + body;
}

// Connections that a program which is no later launch opens: each sends all of the largest
// message but its last byte, and stays until told to go. They run on a thread of their own
// (connecting waits while the listener's backlog is full) over plain sockets, so that their
// side of the connections is the kernel's and not in this process's memory.
class Flood {
public:
    Flood(const QString &path, int connections) : path_(QFile::encodeName(path))
    {
        worker_ = std::thread([this, connections] { run(connections); });
    }
    ~Flood() { end(); }

    bool opened() const { return opened_; }
    void end()
    {
        leave_ = true;
        if (worker_.joinable())
            worker_.join();
    }

private:
    void run(int connections)
    {
        const QByteArray unfinished = largestMessage().chopped(1);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::copy(path_.begin(), path_.end(), address.sun_path);
        std::vector<int> sockets;
        for (int i = 0; i < connections && !leave_; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0)
                break;
            sockets.push_back(fd);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
                continue;
            // A refused connection is closed already; its write fails, without a signal.
            (void)::send(fd, unfinished.constData(), unfinished.size(), MSG_NOSIGNAL);
        }
        opened_ = true;
        while (!leave_)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (const int fd : sockets)
            ::close(fd);
    }

    QByteArray path_;
    std::thread worker_;
    std::atomic<bool> opened_ = false;
    std::atomic<bool> leave_ = false;
};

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
    // as launch arguments would be, and one message holds at most one longest link's worth.
    void whatOneHandOverCarries_data()
    {
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("received");
        const QString longest = QStringLiteral("corvantaai://login-callback#error_description=")
                                    .leftJustified(maxLaunchUrlLength, QLatin1Char('a'));
        const QString later = longest.chopped(1) + QLatin1Char('b');
        QTest::newRow("texts that are no links left out")
            << QStringList{QString(), "corvantaai://payment-return?n=1", "--help", "plain words"}
            << QStringList{"corvantaai://payment-return?n=1"};
        QTest::newRow("the longest link") << QStringList{longest} << QStringList{longest};
        QTest::newRow("two of the longest: the later")
            << QStringList{longest, later} << QStringList{later};
        QTest::newRow("only the latest that fit together")
            << QStringList{"corvantaai://a", longest, "corvantaai://b"} << QStringList{"corvantaai://b"};
        // Under the limit in characters, far over it in bytes.
        const QString wide = QStringLiteral("corvantaai://login-callback#error_description=")
                                 .leftJustified(maxLaunchUrlLength / 2, QChar(u'한'));
        QTest::newRow("a link too long in bytes") << QStringList{wide} << QStringList{};
    }

    void whatOneHandOverCarries()
    {
        QFETCH(QStringList, sent);
        QFETCH(QStringList, received);
        SingleInstance instance;
        const QString path = socketIn("carried");
        QVERIFY(instance.listen(path));
        QSignalSpy handed(&instance, &SingleInstance::urlsReceived);
        QCOMPARE(handOverWhileServing(sent, path), SingleInstance::HandOver::Delivered);
        QTRY_COMPARE(handed.size(), 1);
        QCOMPARE(handed.first().first().toStringList(), received);
    }

    // Every place is taken by a connection that sends nothing: a launch is turned away until
    // their deadline, and handed over right after it.
    void unfinishedConnectionsGiveWayAtTheirDeadline()
    {
        using namespace std::chrono_literals;
        SingleInstance instance;
        instance.setConnectionDeadline(600ms);
        const QString path = socketIn("deadline");
        QVERIFY(instance.listen(path));
        QSignalSpy received(&instance, &SingleInstance::urlsReceived);
        std::vector<std::unique_ptr<QLocalSocket>> silent;
        for (int i = 0; i < SingleInstance::maxConnections; ++i) {
            silent.push_back(std::make_unique<QLocalSocket>());
            silent.back()->connectToServer(path);
            QVERIFY(silent.back()->waitForConnected(1000));
        }
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(handOverWhileServing({"corvantaai://turned-away"}, path), SingleInstance::HandOver::Failed);
        QVERIFY2(clock.elapsed() < 600, "the hand-over was not turned away at once");

        for (const auto &socket : silent)
            QTRY_COMPARE_WITH_TIMEOUT(socket->state(), QLocalSocket::UnconnectedState, 3000);
        QCOMPARE(handOverWhileServing({"corvantaai://after-the-deadline"}, path), SingleInstance::HandOver::Delivered);
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().first().toStringList(), QStringList{"corvantaai://after-the-deadline"});
    }

    // Two rounds of a thousand connections, each holding an unfinished message as large as one
    // may be: the program's memory stays within a few of them, and it serves launches after.
    void aFloodOfConnectionsLeavesMemoryBounded()
    {
        SingleInstance instance;
        const QString path = socketIn("flood");
        QVERIFY(QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path)));
        QVERIFY(instance.listen(path));
        QSignalSpy received(&instance, &SingleInstance::urlsReceived);
        const qint64 before = heldBytes();
        QVERIFY(before > 0);
        qint64 peak = before;
        const auto serveUntil = [&](const std::function<bool()> &done) {
            QElapsedTimer clock;
            clock.start();
            while (!done() && clock.elapsed() < 30000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                peak = std::max(peak, heldBytes());
            }
            return done();
        };
        // Long enough for what arrived to be read, and for closed connections to be noticed.
        const auto settle = [&] {
            QElapsedTimer clock;
            clock.start();
            serveUntil([&] { return clock.elapsed() > 300; });
        };
        for (int round = 0; round < 2; ++round) {
            Flood flood(path, 1000);
            QVERIFY(serveUntil([&] { return flood.opened(); }));
            settle();
            flood.end();
            settle();
        }
        const qint64 grown = peak - before;
        QVERIFY2(grown < 16 * 1024 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(grown / 1024)));
        QCOMPARE(received.size(), 0);

        QCOMPARE(handOverWhileServing({"corvantaai://after-the-flood"}, path), SingleInstance::HandOver::Delivered);
        QTRY_COMPARE(received.size(), 1);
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
        // One byte more than magic, count and size around the longest link.
        QTest::newRow("size a byte beyond one link") << QByteArray::fromHex("0001000d434f5256");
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
        // At once, not at the connection's deadline.
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, 2000);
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
