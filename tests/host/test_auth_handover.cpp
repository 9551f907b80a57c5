// The real program, driven by a stand-in application library (fake_app/) that calls the
// sign-in channels and prints what it sees. Each case gets its own runtime folder, so its
// program is the only instance there, and a stand-in `xdg-open` first on PATH.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "private_session_bus.h"
#include "program_runner.h"
#include "stale_socket.h"

namespace {

class RunningProgram {
public:
    explicit RunningProgram(const QProcessEnvironment &env) { process_.setProcessEnvironment(env); }

    ~RunningProgram()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    void start(const QStringList &arguments)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(ProgramRunner().programPath(), arguments);
    }

    // Waits until the program printed a line starting with prefix; returns that line.
    QString waitForLine(const QString &prefix, int limitMs = 20000)
    {
        QString found;
        (void)QTest::qWaitFor([&] {
            collect();
            for (const QString &line : std::as_const(lines_)) {
                if (line.startsWith(prefix)) {
                    found = line;
                    return true;
                }
            }
            return process_.state() == QProcess::NotRunning;
        }, limitMs);
        return found;
    }

    int waitForExit(int limitMs = 20000)
    {
        // waitForFinished is false for a process that has already ended.
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(limitMs))
            return -1;
        collect();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -2;
    }

    const QStringList &lines()
    {
        collect();
        return lines_;
    }

private:
    void collect()
    {
        pending_ += process_.readAllStandardOutput();
        qsizetype end;
        while ((end = pending_.indexOf('\n')) >= 0) {
            lines_ << QString::fromUtf8(pending_.left(end));
            pending_.remove(0, end + 1);
        }
    }

    QProcess process_;
    QByteArray pending_;
    QStringList lines_;
};

bool writeExecutable(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

struct ToolRun {
    int exitCode = -1;
    QString errors;
};

ToolRun runTool(const QProcessEnvironment &env, const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(tool, arguments);
    ToolRun run;
    if (process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestAuthHandover : public QObject {
    Q_OBJECT

    QTemporaryDir scratch;
    QString runtime;
    QString bin;

    // Registers the program as the desktop's handler of the links, as the run script does.
    static int registerHandler(const QProcessEnvironment &env)
    {
        QProcess script;
        script.setProcessEnvironment(env);
        script.setProcessChannelMode(QProcess::ForwardedChannels);
        script.start(QStringLiteral("bash"), {qEnvironmentVariable("CORVANTA_SOURCE_DIR") + "/scripts/register-url-handler.sh",
                                              ProgramRunner().programPath()});
        return script.waitForFinished(20000) ? script.exitCode() : -1;
    }

    QProcessEnvironment environment(const QString &steps, const QString &path)
    {
        ProgramRunner runner;
        QProcessEnvironment env = runner.environment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("CORVANTA_APP_LIBRARY"), qEnvironmentVariable("CORVANTA_FAKE_APP"));
        env.insert(QStringLiteral("CORVANTA_FAKE_APP_STEPS"), steps);
        env.insert(QStringLiteral("PATH"), path);
        env.insert(QStringLiteral("CORVANTA_TEST_PROGRAM"), runner.programPath());
        return env;
    }

private slots:
    void init()
    {
        QVERIFY(scratch.isValid());
        const QString name = QString::fromLatin1(QTest::currentTestFunction());
        runtime = scratch.filePath(QStringLiteral("run-") + name.left(20));
        bin = scratch.filePath(QStringLiteral("bin-") + name.left(20));
        QVERIFY(QDir().mkpath(runtime) && QDir().mkpath(bin));
        QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    // The browser "signs in" by launching the program again with the callback, as the desktop
    // does for a corvantaai:// link; the first program answers startAuthSession with it.
    void signInEndsWithTheCallbackHandedOverByASecondLaunch()
    {
        const QString record = scratch.filePath(QStringLiteral("xdg-open.txt"));
        QVERIFY(writeExecutable(bin + QStringLiteral("/xdg-open"),
                                "#!/bin/sh\n"
                                "printf '%s\\n' \"$#\" \"$@\" > \"$CORVANTA_TEST_RECORD\"\n"
                                "\"$CORVANTA_TEST_PROGRAM\" \"$CORVANTA_TEST_CALLBACK\"\n"
                                "echo \"exit $?\" >> \"$CORVANTA_TEST_RECORD\"\n"));
        const QString signIn = QStringLiteral(
            "http://127.0.0.1:54321/auth/v1/authorize?provider=google&redirect_to=corvantaai%3A%2F%2Flogin-callback");
        const QString callback = QStringLiteral(
            "CorvantaAI://login-callback?state=a%2Fb&x=1#access_token=eyJ.a-b_c&refresh_token=r1&type=bearer");
        QProcessEnvironment env = environment(QStringLiteral("auth;take;quit"),
                                              bin + QLatin1Char(':') + qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("CORVANTA_FAKE_AUTH_URL"), signIn);
        env.insert(QStringLiteral("CORVANTA_TEST_RECORD"), record);
        env.insert(QStringLiteral("CORVANTA_TEST_CALLBACK"), callback);

        RunningProgram first(env);
        first.start({});
        QCOMPARE(first.waitForLine(QStringLiteral("auth-")), QStringLiteral("auth-answer ") + callback);
        QCOMPARE(first.waitForLine(QStringLiteral("take ")), QStringLiteral("take 0")); // not queued
        QCOMPARE(first.waitForExit(), 0);
        QVERIFY2(first.lines().filter(QStringLiteral("push ")).isEmpty(), qPrintable(first.lines().join('\n')));

        QTRY_VERIFY(readFile(record).contains("exit "));
        const QStringList opener = QString::fromUtf8(readFile(record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(opener, QStringList({"1", signIn, "exit 0"}));
    }

    void launchUrlsAreQueuedAndLaterLaunchesHandTheirsOver()
    {
        // A socket left by a program that crashed must not stop this one from serving.
        QVERIFY(makeStaleSocket(runtime + QStringLiteral("/corvanta-ai-%1").arg(::getuid())));
        const QProcessEnvironment env = environment(QStringLiteral("take;pushes 1;take;quit"), qEnvironmentVariable("PATH"));
        RunningProgram first(env);
        first.start({"corvantaai://login-callback#access_token=a", "corvantaai://payment-return?session_id=s1"});
        QCOMPARE(first.waitForLine(QStringLiteral("take ")), QStringLiteral("take 2"));
        QCOMPARE(first.lines().filter(QStringLiteral("take-item ")),
                 QStringList({"take-item corvantaai://login-callback#access_token=a",
                              "take-item corvantaai://payment-return?session_id=s1"}));

        RunningProgram second(env);
        second.start({"corvantaai://checkout-return?x=%20y"});
        QCOMPARE(second.waitForExit(10000), 0);
        QVERIFY(second.lines().isEmpty()); // handed over before any application code ran

        QCOMPARE(first.waitForExit(), 0);
        const QStringList lines = first.lines();
        QCOMPARE(lines.filter(QStringLiteral("push ")), QStringList{"push corvantaai://checkout-return?x=%20y"});
        QCOMPARE(lines.mid(lines.lastIndexOf(QStringLiteral("take 1"))),
                 QStringList({"take 1", "take-item corvantaai://checkout-return?x=%20y"}));
    }

    // The desktop's launcher opens a link over the session bus: with no program running, the
    // bus starts one from the registered service file (without the link on its command line,
    // where every local user could read it) and hands the link to it.
    void desktopLinkStartsTheProgramOverTheBusWithoutArguments()
    {
        PrivateSessionBus bus;
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("CORVANTA_APP_LIBRARY"), qEnvironmentVariable("CORVANTA_FAKE_APP"));
        extra.insert(QStringLiteral("CORVANTA_FAKE_APP_STEPS"), QStringLiteral("args;pushes 1;take;quit"));
        QCOMPARE(registerHandler(bus.environment()), 0);
        const QString entry = bus.environment().value("XDG_DATA_HOME") + QStringLiteral("/applications/com.corvanta.ai.desktop");
        const ToolRun validation = runTool(bus.environment(), QStringLiteral("desktop-file-validate"), {entry});
        QVERIFY2(validation.exitCode == 0 && validation.errors.isEmpty(), qPrintable(validation.errors));
        QVERIFY(bus.start(extra));

        const QString link = QStringLiteral("corvantaai://login-callback#access_token=a.b-c&refresh_token=r1");
        const ToolRun opened = runTool(bus.environment(), QStringLiteral("gio"), {"open", link});
        QVERIFY2(opened.exitCode == 0, qPrintable(opened.errors));
        QTRY_VERIFY_WITH_TIMEOUT(bus.output().contains("take-item"), 20000);
        const QStringList lines = QString::fromUtf8(bus.output()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.contains(QStringLiteral("args 0")), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains(QStringLiteral("push ") + link));
        QVERIFY(lines.contains(QStringLiteral("take-item ") + link));
    }

    // A running program holds the bus name: links reach it directly, no second process starts
    // (there is no service file the bus could start one from).
    void desktopLinkReachesTheRunningProgramOverTheBus()
    {
        PrivateSessionBus bus;
        QCOMPARE(registerHandler(bus.environment()), 0);
        QVERIFY(QFile::remove(bus.serviceFolder() + QStringLiteral("/com.corvanta.ai.service")));
        QVERIFY(bus.start());
        QProcessEnvironment env = bus.environment();
        env.insert(QStringLiteral("CORVANTA_APP_LIBRARY"), qEnvironmentVariable("CORVANTA_FAKE_APP"));
        env.insert(QStringLiteral("CORVANTA_FAKE_APP_STEPS"), QStringLiteral("pushes 2;take;quit"));
        RunningProgram program(env);
        program.start({});
        QCOMPARE(runTool(env, QStringLiteral("gdbus"), {"wait", "--session", "--timeout", "15", "com.corvanta.ai"}).exitCode, 0);

        const QStringList call{"call", "--session", "--dest", "com.corvanta.ai", "--object-path", "/com/corvanta/ai",
                               "--method"};
        const ToolRun action = runTool(env, QStringLiteral("gdbus"),
                                       call + QStringList{"org.freedesktop.Application.ActivateAction", "quit", "[]", "{}"});
        QVERIFY(action.exitCode != 0);
        QVERIFY2(action.errors.contains(QLatin1String("NotSupported")), qPrintable(action.errors));
        // Texts that are no links (an option, here) are left out.
        QCOMPARE(runTool(env, QStringLiteral("gdbus"),
                         call + QStringList{"org.freedesktop.Application.Open",
                                            "['--help', 'corvantaai://checkout-return?x=1']", "{}"})
                     .exitCode,
                 0);
        const QString payment = QStringLiteral("corvantaai://payment-return?status=success&plan=monthly");
        QCOMPARE(runTool(env, QStringLiteral("gio"), {"open", payment}).exitCode, 0);

        QCOMPARE(program.waitForExit(), 0);
        const QStringList lines = program.lines();
        QCOMPARE(lines.filter(QStringLiteral("push ")),
                 QStringList({"push corvantaai://checkout-return?x=1", "push " + payment}));
        QCOMPARE(lines.filter(QStringLiteral("take")), QStringList({"take 2", "take-item corvantaai://checkout-return?x=1",
                                                                    "take-item " + payment}));
    }

    // Links longer than 64 KiB are refused wherever they enter: launch arguments, a later
    // launch's hand-over, the session bus.
    void overLongLinksAreLeftOutAtEveryEntry()
    {
        PrivateSessionBus bus;
        QCOMPARE(registerHandler(bus.environment()), 0);
        QVERIFY(QFile::remove(bus.serviceFolder() + QStringLiteral("/com.corvanta.ai.service")));
        QVERIFY(bus.start());
        QProcessEnvironment env = bus.environment();
        env.insert(QStringLiteral("CORVANTA_APP_LIBRARY"), qEnvironmentVariable("CORVANTA_FAKE_APP"));
        env.insert(QStringLiteral("CORVANTA_FAKE_APP_STEPS"), QStringLiteral("take;pushes 2;take;quit"));
        const QString overLong = QStringLiteral("corvantaai://login-callback#error_description=")
                                     .leftJustified(64 * 1024 + 1, QLatin1Char('a'));

        RunningProgram program(env);
        program.start({overLong, "corvantaai://checkout-return?by=argument"});
        QCOMPARE(program.waitForLine(QStringLiteral("take ")), QStringLiteral("take 1"));
        QCOMPARE(runTool(env, QStringLiteral("gdbus"), {"wait", "--session", "--timeout", "15", "com.corvanta.ai"}).exitCode, 0);

        RunningProgram later(env);
        later.start({overLong, "corvantaai://checkout-return?by=launch"});
        QCOMPARE(later.waitForExit(10000), 0);
        QCOMPARE(runTool(env, QStringLiteral("gdbus"),
                         {"call", "--session", "--dest", "com.corvanta.ai", "--object-path", "/com/corvanta/ai",
                          "--method", "org.freedesktop.Application.Open",
                          "['" + overLong + "', 'corvantaai://checkout-return?by=bus']", "{}"})
                     .exitCode,
                 0);

        QCOMPARE(program.waitForExit(), 0);
        QCOMPARE(program.lines().filter(QStringLiteral("take")),
                 QStringList({"take 1", "take-item corvantaai://checkout-return?by=argument", "take 2",
                              "take-item corvantaai://checkout-return?by=launch",
                              "take-item corvantaai://checkout-return?by=bus"}));
    }

    // Outside any desktop environment xdg-open runs the registered entry's Exec line itself; the
    // link must reach the running program that way too, wherever the program lies, and gio must
    // still hand it over as before. Needs an X display (the suite runs under Xvfb).
    void desktopOpenersWithoutADesktopEnvironmentHandTheLinkOver_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("folder"); // where the registered program lies
        QTest::newRow("xdg-open, plain path") << "xdg-open" << "apps";
        QTest::newRow("xdg-open, path with a blank") << "xdg-open" << "My Apps";
        QTest::newRow("gio, path with a blank") << "gio" << "My Apps";
    }

    void desktopOpenersWithoutADesktopEnvironmentHandTheLinkOver()
    {
        QFETCH(QString, opener);
        QFETCH(QString, folder);
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "run this suite under xvfb-run");
        // A copy of the program (it finds its libraries by absolute path) in that folder.
        const QString program = scratch.filePath(folder + QStringLiteral("/bin/corvanta-ai"));
        QVERIFY(QDir().mkpath(QFileInfo(program).path()));
        QFile::remove(program);
        QVERIFY(QFile::copy(ProgramRunner().programPath(), program));

        PrivateSessionBus bus;
        QProcessEnvironment env = bus.environment();
        for (const char *name : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
                                 "WAYLAND_DISPLAY", "BROWSER"})
            env.remove(QString::fromLatin1(name));
        QProcess script;
        script.setProcessEnvironment(env);
        script.setProcessChannelMode(QProcess::ForwardedChannels);
        script.start(QStringLiteral("bash"),
                     {qEnvironmentVariable("CORVANTA_SOURCE_DIR") + "/scripts/register-url-handler.sh", program});
        QVERIFY(script.waitForFinished(20000) && script.exitCode() == 0);
        QVERIFY(bus.start());

        env.insert(QStringLiteral("CORVANTA_APP_LIBRARY"), qEnvironmentVariable("CORVANTA_FAKE_APP"));
        env.insert(QStringLiteral("CORVANTA_FAKE_APP_STEPS"), QStringLiteral("pushes 1;take;quit"));
        RunningProgram running(env);
        running.start({});
        QCOMPARE(runTool(env, QStringLiteral("gdbus"), {"wait", "--session", "--timeout", "15", "com.corvanta.ai"}).exitCode, 0);

        const QString link = QStringLiteral("corvantaai://login-callback#access_token=a.b-c&refresh_token=r1");
        const ToolRun opened = runTool(env, opener, opener == QLatin1String("gio") ? QStringList{"open", link}
                                                                                 : QStringList{link});
        QVERIFY2(opened.exitCode == 0, qPrintable(opened.errors));
        QCOMPARE(running.waitForExit(), 0);
        const QStringList lines = running.lines();
        QVERIFY2(lines.contains(QStringLiteral("push ") + link), qPrintable(lines.join('\n')));
        QCOMPARE(lines.filter(QStringLiteral("take")), QStringList({"take 1", "take-item " + link}));
    }

    void withoutABrowserOpenerTheSessionFailsToStart()
    {
        QProcessEnvironment env = environment(QStringLiteral("auth;quit"), bin); // no xdg-open there
        env.insert(QStringLiteral("CORVANTA_FAKE_AUTH_URL"), QStringLiteral("https://auth.example.com/authorize"));
        RunningProgram first(env);
        first.start({});
        QCOMPARE(first.waitForLine(QStringLiteral("auth-")),
                 QStringLiteral("auth-error auth_session_start_failed 로그인 창을 열지 못했습니다."));
        QCOMPARE(first.waitForExit(), 0);
    }
};

QTEST_GUILESS_MAIN(TestAuthHandover)
#include "test_auth_handover.moc"
