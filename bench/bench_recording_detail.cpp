// The recording pane in the whole program, against the local cloud on this machine:
//   bench_recording_detail pane SECONDS CLICKS
//       signs the demo user in through the real window, channels and application library, then
//       measures CLICKS times the time from a click on a recording to its audio ready (the host's
//       "load" answered and applied), then CPU of the whole process for SECONDS while a recording
//       plays (GStreamer, the 250 ms poll, the pane's redraws), then for SECONDS while the pane
//       shows it paused.
//   bench_recording_detail idle-window SECONDS
//       the floor of an idle pane: a process with a Qt Quick window of the same size showing a
//       still rectangle, measured for SECONDS.
// Prints "click_ms=a,b,... playing_cpu_ms=<n> playing_wall_ms=<n> idle_cpu_ms=<n> idle_wall_ms=<n>"
// or "idle_cpu_ms=<n> idle_wall_ms=<n>". Runs inside scripts/with-test-session.sh (the keyring)
// with CORVANTA_BUILD_DIR set; bench/recording_detail_bench.py runs the rounds.
#include <sys/resource.h>

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "application_id.h"
#include "local_cloud_process.h"
#include "main_flutter_window.h"
#include "signin_harness.h"
#include "workspace/recording_detail_pane_state.h"
#include "workspace_probe.h"

namespace {

double cpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Spent {
    double cpuMs = 0;
    qint64 wallMs = 0;
};

// CPU and wall time of the process over `seconds` of its own event loop (not QTest::qWait,
// which wakes every few milliseconds and would be measured too).
Spent measure(int seconds)
{
    const double cpu = cpuMilliseconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    return {cpuMilliseconds() - cpu, wall.elapsed()};
}

int fail(const char *what)
{
    std::fprintf(stderr, "bench_recording_detail: %s\n", what);
    return 1;
}

int runIdleWindow(int seconds)
{
    QQmlEngine engine;
    QQuickWindow window;
    window.resize(1560, 980);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nRectangle { width: 1560; height: 980; color: \"#F6F7F9\" }", QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (!root)
        return fail("the still window did not build");
    root->setParentItem(window.contentItem());
    window.show();
    QTest::qWait(1500);
    const Spent idle = measure(seconds);
    std::printf("idle_cpu_ms=%.1f idle_wall_ms=%lld\n", idle.cpuMs, static_cast<long long>(idle.wallMs));
    delete root;
    return 0;
}

int runPane(int seconds, int clicks)
{
    const QString port = QUrl(e2e_cloud::baseUrl()).port() > 0 ? QString::number(QUrl(e2e_cloud::baseUrl()).port())
                                                               : QStringLiteral("54321");
    LocalCloudProcess cloud({QStringLiteral("--port"), port});
    if (!cloud.start())
        return fail(qPrintable(cloud.errorString()));
    e2e_keyring::clearSession();

    SignInHarness app;
    WorkspaceProbe workspace(app);
    QString error;
    if (!app.start(&error) || !app.waitUntilDrawn(QStringLiteral("signInButton"), 15000))
        return fail("the sign-in page did not show");
    app.typeInto(app.visibleItem(QStringLiteral("emailField")), QStringLiteral("demo@corvanta.test"));
    app.typeInto(app.visibleItem(QStringLiteral("passwordField")), QStringLiteral("corvanta-demo"));
    app.click(app.visibleItem(QStringLiteral("signInButton")));
    if (!app.waitUntilDrawn(QStringLiteral("recentList"), 20000) ||
        !QTest::qWaitFor([&] { return workspace.detail() && workspace.recentRows().size() >= 2; }, 10000))
        return fail("the workspace did not show the demo recordings");
    QQuickItem *stack = app.visibleItem(QStringLiteral("pageStack"));
    if (!QTest::qWaitFor([stack] { return !stack || !stack->property("busy").toBool(); }, 5000))
        return fail("the workspace did not finish sliding in");
    QObject *detail = workspace.detail();
    const auto ready = [detail](const QString &title) {
        return detail->property("title").toString() == title && !detail->property("audioLoading").toBool() &&
               detail->property("durationText").toString() != QStringLiteral("--:--");
    };
    const QStringList titles = workspace.recentTitles().mid(0, 2);
    if (!QTest::qWaitFor([&] { return ready(titles[0]); }, 15000))
        return fail("the first recording's audio did not load");

    // From the click to the load applied: timed when the pane announces the change, not when a
    // poll of it notices.
    auto *pane = qobject_cast<RecordingDetailPaneState *>(detail);
    QStringList clickTimes;
    for (int i = 0; i < clicks; ++i) {
        const QString title = titles[(i + 1) % 2];
        QQuickItem *row = workspace.recentTitleItem(title);
        if (!row)
            return fail("a recording row is not drawn");
        QElapsedTimer sinceClick;
        qint64 readyAfter = -1;
        const auto check = [&] {
            if (readyAfter < 0 && ready(title))
                readyAfter = sinceClick.elapsed();
        };
        const auto loading = QObject::connect(pane, &RecordingDetailPaneState::audioLoadingChanged, check);
        const auto duration = QObject::connect(pane, &RecordingDetailPaneState::durationChanged, check);
        sinceClick.start();
        app.click(row);
        const bool loaded = QTest::qWaitFor([&] { return readyAfter >= 0; }, 15000);
        QObject::disconnect(loading);
        QObject::disconnect(duration);
        if (!loaded)
            return fail("a recording's audio did not load");
        clickTimes << QString::number(readyAfter);
        QTest::qWait(300);
    }

    app.click(app.visibleItem(QStringLiteral("playButton")));
    if (!QTest::qWaitFor([detail] { return detail->property("positionMs").toLongLong() > 0; }, 15000))
        return fail("playback did not start");
    const Spent playing = measure(seconds);
    app.click(app.visibleItem(QStringLiteral("playButton")));
    if (!QTest::qWaitFor([detail] { return !detail->property("isPlaying").toBool(); }, 3000))
        return fail("playback did not pause");
    QTest::qWait(1500);
    const Spent idle = measure(seconds);
    std::printf("click_ms=%s playing_cpu_ms=%.1f playing_wall_ms=%lld idle_cpu_ms=%.1f idle_wall_ms=%lld\n",
                qPrintable(clickTimes.join(u',')), playing.cpuMs, static_cast<long long>(playing.wallMs), idle.cpuMs,
                static_cast<long long>(idle.wallMs));
    std::fflush(stdout);
    e2e_keyring::clearSession();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    useVirtualScreen();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CORVANTA AI"));
    QApplication::setDesktopFileName(applicationId());
    const QStringList args = application.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("pane"))
        return runPane(args[2].toInt(), args[3].toInt());
    if (args.size() == 3 && args[1] == QLatin1String("idle-window"))
        return runIdleWindow(args[2].toInt());
    std::fprintf(stderr, "usage: bench_recording_detail pane SECONDS CLICKS | idle-window SECONDS\n");
    return 2;
}
