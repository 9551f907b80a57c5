#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "channel_harness.h"
#include "channels/app_storage_channel.h"
#include "channels/channel_names.h"

using engine::MethodReply;
using engine::Value;

class TestAppStorageChannel : public QObject {
    Q_OBJECT

    ChannelHarness link;
    QTemporaryDir scratch;
    QByteArray savedDataHome;
    QByteArray savedHome;

    MethodReply ask(const std::string &method = "applicationSupportDirectory")
    {
        const auto reply = callAndWait(&link.app, channel_names::appStorage, method);
        if (!reply)
            qFatal("no answer");
        return *reply;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        savedDataHome = qgetenv("XDG_DATA_HOME");
        savedHome = qgetenv("HOME");
        engine::MethodChannel(&link.host, channel_names::appStorage).setMethodCallHandler(appStorageChannelHandler());
    }

    void cleanup()
    {
        qputenv("XDG_DATA_HOME", savedDataHome);
        qputenv("HOME", savedHome);
    }

    void answersTheDataFolderAndCreatesItOnce()
    {
        const QString dataHome = scratch.filePath(QStringLiteral("xdg/data"));
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
        const QString expected = dataHome + QStringLiteral("/CORVANTA AI");

        const MethodReply first = ask();
        QCOMPARE(first.kind, MethodReply::Kind::Success);
        QCOMPARE(first.result, Value(expected.toStdString()));
        struct stat created{};
        QCOMPARE(::stat(expected.toUtf8().constData(), &created), 0);
        QVERIFY(S_ISDIR(created.st_mode));

        QFile marker(expected + QStringLiteral("/session.json"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        const MethodReply second = ask();
        QCOMPARE(second.result, first.result);
        struct stat again{};
        QCOMPARE(::stat(expected.toUtf8().constData(), &again), 0);
        QCOMPARE(again.st_ino, created.st_ino);
        QVERIFY(marker.exists());
    }

    void withoutXdgDataHomeTheFolderIsUnderHome()
    {
        qunsetenv("XDG_DATA_HOME");
        qputenv("HOME", scratch.filePath(QStringLiteral("home")).toUtf8());
        QCOMPARE(ask().result,
                 Value(scratch.filePath(QStringLiteral("home/.local/share/CORVANTA AI")).toStdString()));
    }

    void folderThatCannotBeMadeIsAppStorageUnavailable_data()
    {
        QTest::addColumn<QString>("blocker"); // a file standing where a folder is needed
        QTest::newRow("data folder is a file") << QStringLiteral("data");
        QTest::newRow("app folder is a file") << QStringLiteral("data/CORVANTA AI");
    }

    void folderThatCannotBeMadeIsAppStorageUnavailable()
    {
        QFETCH(QString, blocker);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QFileInfo(root.filePath(blocker)).path()));
        QFile file(root.filePath(blocker));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8());

        const MethodReply reply = ask();
        QCOMPARE(reply.kind, MethodReply::Kind::Error);
        QCOMPARE(reply.error.code, std::string("app_storage_unavailable"));
        QCOMPARE(reply.error.message, std::string("앱 저장 공간을 준비하지 못했습니다."));
        QVERIFY(reply.error.details.isString() && !reply.error.details.asString()->empty());
    }

    void unknownMethodIsNotImplemented()
    {
        QCOMPARE(ask("documentsDirectory").kind, MethodReply::Kind::NotImplemented);
    }
};

QTEST_GUILESS_MAIN(TestAppStorageChannel)
#include "test_app_storage_channel.moc"
