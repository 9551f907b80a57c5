// The keychain where the Secret Service is missing or stuck: each case gets a private bus.
#include <signal.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "private_session_bus.h"

namespace {

struct ProbeOutcome {
    QString answer;
    int elapsedMs = -1;
    int ticks = -1;
    int exitCode = -1; // non-zero also when a sanitizer found leaks in the probe
};

ProbeOutcome runProbe(const QProcessEnvironment &env, const QStringList &arguments)
{
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(qEnvironmentVariable("CORVANTA_KEYCHAIN_PROBE"), arguments);
    if (!probe.waitForFinished(30000)) {
        probe.kill();
        probe.waitForFinished();
    }
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    ProbeOutcome outcome;
    static const QRegularExpression line(QStringLiteral("answer=(\\S+) elapsed_ms=(\\d+) ticks=(\\d+)"));
    const auto match = line.match(out);
    if (!match.hasMatch()) {
        qWarning("probe said: %s %s", qPrintable(out), probe.readAllStandardError().constData());
        return outcome;
    }
    outcome.answer = match.captured(1);
    outcome.elapsedMs = match.captured(2).toInt();
    outcome.ticks = match.captured(3).toInt();
    outcome.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    return outcome;
}

// A keyring daemon on the bus, its login keyring unlocked with a throwaway password.
bool startKeyring(const PrivateSessionBus &bus, QProcess &keyring)
{
    keyring.setProcessEnvironment(bus.environment());
    keyring.start(QStringLiteral("gnome-keyring-daemon"),
                  {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!keyring.waitForStarted(5000))
        return false;
    keyring.write("corvanta-test");
    keyring.waitForBytesWritten(5000);
    keyring.closeWriteChannel();
    QProcess wait;
    wait.setProcessEnvironment(bus.environment());
    wait.start(QStringLiteral("gdbus"), {"wait", "--session", "--timeout", "10", "org.freedesktop.secrets"});
    if (wait.waitForFinished(15000) && wait.exitCode() == 0)
        return true;
    qWarning("keyring: %s", keyring.readAllStandardError().constData());
    return false;
}

// secret-tool on the bus; the secret to store, if any, goes to its input.
bool runSecretTool(const PrivateSessionBus &bus, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess tool;
    tool.setProcessEnvironment(bus.environment());
    tool.start(QStringLiteral("secret-tool"), arguments);
    if (!tool.waitForStarted(5000))
        return false;
    tool.write(input);
    tool.waitForBytesWritten(5000);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0) {
        qWarning("secret-tool %s: %s", qPrintable(arguments.join(' ')), tool.readAllStandardError().constData());
        return false;
    }
    return true;
}

void stopKeyring(QProcess &keyring)
{
    ::kill(static_cast<pid_t>(keyring.processId()), SIGKILL);
    keyring.waitForFinished();
}

QStringList operationArguments(const QString &operation)
{
    QStringList arguments{operation, QStringLiteral("corvanta-test"), QStringLiteral("supabase_session_json")};
    if (operation == QLatin1String("write"))
        arguments << QStringLiteral("{}");
    return arguments;
}

} // namespace

class TestKeychainWithoutService : public QObject {
    Q_OBJECT

    void operations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("answer");
        QTest::newRow("write") << "write" << "false";
        QTest::newRow("read") << "read" << "null";
        QTest::newRow("delete") << "delete" << "false";
    }

private slots:
    void noSecretServiceOnTheBusFailsFast_data() { operations_data(); }

    void noSecretServiceOnTheBusFailsFast()
    {
        QFETCH(QString, operation);
        QFETCH(QString, answer);
        PrivateSessionBus bus;
        QVERIFY(bus.start());
        const ProbeOutcome outcome = runProbe(bus.environment(), operationArguments(operation));
        QCOMPARE(outcome.answer, answer);
        QCOMPARE(outcome.exitCode, 0);
        QVERIFY2(outcome.elapsedMs < 2500, qPrintable(QString::number(outcome.elapsedMs)));
    }

    void silentSecretServiceIsGivenUpAfterTheTimeLimit_data() { operations_data(); }

    // A provider that owns the name but never replies (a stopped keyring daemon) would hold a
    // blocking call for the bus's 25 s; the bridge answers after about 2 s and keeps the loop turning.
    void silentSecretServiceIsGivenUpAfterTheTimeLimit()
    {
        QFETCH(QString, operation);
        QFETCH(QString, answer);
        PrivateSessionBus bus;
        QVERIFY(bus.start());
        QProcess keyring;
        QVERIFY(startKeyring(bus, keyring));
        QCOMPARE(::kill(static_cast<pid_t>(keyring.processId()), SIGSTOP), 0);

        const ProbeOutcome outcome = runProbe(bus.environment(), operationArguments(operation));

        stopKeyring(keyring);
        QCOMPARE(outcome.answer, answer);
        QCOMPARE(outcome.exitCode, 0);
        QVERIFY2(outcome.elapsedMs >= 1500 && outcome.elapsedMs < 4000, qPrintable(QString::number(outcome.elapsedMs)));
        // About 100 ticks of 20 ms fit in 2 s; a blocked loop would show almost none.
        QVERIFY2(outcome.ticks >= 50, qPrintable(QString::number(outcome.ticks)));
    }

    // The stored session sits in an unlocked keyring while the default one, where writes go,
    // is locked (no one can unlock it on this bus): the write fails, and the session must
    // still be there afterwards rather than removed ahead of a store that never happened.
    void failedWriteKeepsTheOldValue()
    {
        PrivateSessionBus bus;
        QVERIFY(bus.start());
        QProcess keyring;
        QVERIFY(startKeyring(bus, keyring));
        QVERIFY(runSecretTool(bus, {"store", "--label=session", "--collection=session", "service", "corvanta-test",
                                    "account", "supabase_session_json"},
                              "{\"refresh_token\":\"old\"}"));
        QProcess lock; // secret-tool's own lock command crashes in this libsecret
        lock.setProcessEnvironment(bus.environment());
        lock.start(QStringLiteral("gdbus"), {"call", "--session", "--dest", "org.freedesktop.secrets", "--object-path",
                                             "/org/freedesktop/secrets", "--method",
                                             "org.freedesktop.Secret.Service.Lock",
                                             "[objectpath '/org/freedesktop/secrets/aliases/default']"});
        QVERIFY(lock.waitForFinished(10000) && lock.exitCode() == 0);

        const ProbeOutcome written = runProbe(bus.environment(), {"write", "corvanta-test", "supabase_session_json", "{}"});
        const ProbeOutcome read = runProbe(bus.environment(), {"read", "corvanta-test", "supabase_session_json"});
        stopKeyring(keyring);
        QCOMPARE(written.answer, QStringLiteral("false"));
        QCOMPARE(read.answer, QStringLiteral("\"{\"refresh_token\":\"old\"}\""));
    }
};

QTEST_GUILESS_MAIN(TestKeychainWithoutService)
#include "test_keychain_without_service.moc"
