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
//   bench_recording_detail large-result SEGMENTS [CONTENT-TYPE]
//       the recordings section on the 1450 x 890 canvas showing one recording whose AI result
//       holds SEGMENTS transcript sentences of a long meeting (about 190 bytes of JSON each),
//       answered by an HTTP server in this process (cpp-httplib, as the local cloud) through the
//       real cloud client, as CONTENT-TYPE (default the local cloud's JSON type; a bare
//       "application/json" has the server compress it with brotli). Once the section is drawn,
//       the held request goes out: the time to the result answered, in the pane's models and
//       in the first frame showing its transcript, and the longest time the window's thread went
//       without turning its event loop meanwhile (the longest gap of a 2 ms timer). The same body
//       is then parsed and read into the result alone, for the share of each step.
// Prints "click_ms=a,b,... playing_cpu_ms=<n> playing_wall_ms=<n> idle_cpu_ms=<n> idle_wall_ms=<n>",
// "idle_cpu_ms=<n> idle_wall_ms=<n>" or "segments=<n> body_bytes=<n> ..." (see runLargeResult).
// Runs inside scripts/with-test-session.sh (the keyring) with CORVANTA_BUILD_DIR set;
// bench/recording_detail_bench.py runs the rounds.
#include <sys/resource.h>

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "application_id.h"
#include "cloud/backend_service.h"
#include "desktop_app.h"
#include "fake_host.h"
#include "fake_workspace.h"
#include "local_cloud_process.h"
#include "main_flutter_window.h"
#include "signin_harness.h"
#include "stub_server.h"
#include "workspace/home_screen/home_screen_state.h"
#include "workspace/recording_detail/recording_detail_pane_state.h"
#include "workspace_fixtures.h"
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

// How the local cloud labels its JSON answers.
const std::string kLocalCloudJsonType = "application/json; charset=utf-8";

// The reply of "get_ai_result" with `segments` sentences 4.2 s apart, two speakers taking turns.
std::string largeResultBody(int segments)
{
    static const char *const lines[] = {
        "오늘 회의에서는 다음 분기 출시 일정과 테스트 기간, 그리고 고객 지원 인력 배치를 함께 정리하겠습니다.",
        "디자인 시안은 이번 주 금요일까지 마무리하고, 다음 주 월요일에 개발팀과 검토 회의를 잡겠습니다.",
        "테스트 기간은 두 주 정도 확보하면 좋겠고, 그 사이에 발견되는 문제는 우선순위를 정해 처리합니다.",
        "그럼 출시일은 다음 달 셋째 주로 잡고, 마케팅 자료는 그보다 한 주 먼저 준비하는 것으로 하겠습니다.",
    };
    supabase::Json transcript = supabase::Json::array();
    for (int i = 0; i < segments; ++i)
        transcript.push_back({{"speaker", "화자 " + std::to_string(i % 2 + 1)},
                              {"text", lines[i % 4]},
                              {"startMs", std::int64_t(i) * 4200}});
    const supabase::Json summary = supabase::Json::array({
        {{"title", "핵심 요약"}, {"text", "다음 분기 출시 일정과 테스트 기간을 정리했습니다."}},
        {{"title", "결정 사항"}, {"text", "출시일은 다음 달 셋째 주로 정하고, 디자인은 금요일까지 마무리합니다."}},
    });
    const supabase::Json reply = {
        {"success", true},
        {"data",
         {{"recordingId", "large"},
          {"result", {{"transcriptSegments", transcript}, {"summaryBlocks", summary}, {"mindmapImageBase64", nullptr}}}}}};
    return reply.dump();
}

// The scripted workspace, except that the AI result comes from the cloud client, once released:
// its request and its answer are timed.
class LargeResultBackend : public fake_workspace::FakeBackend {
public:
    fake_workspace::Gate held;
    QElapsedTimer sinceRelease;
    qint64 answeredAt = -1;

    LargeResultBackend() { held.closed = true; }

    QCoro::Task<std::optional<AiResult>> fetchAiResult(QString recordingId) override
    {
        co_await held;
        auto fetching = cloud_->fetchAiResult(std::move(recordingId));
        std::optional<AiResult> result = co_await std::move(fetching);
        answeredAt = sinceRelease.elapsed();
        co_return result;
    }

private:
    std::shared_ptr<WorkspaceBackend> cloud_ = makeCloudWorkspaceBackend();
};

int runLargeResult(int segments, const std::string &contentType)
{
    StubServer server;
    const std::string body = largeResultBody(segments);
    server.reply("POST", "/functions/v1/cloud-recording-upload", {200, body, contentType});
    if (!BackendService::configureClient(server.url(), QStringLiteral("bench-anon-key")))
        return fail("the cloud client was made before it could be pointed at the server");
    QTemporaryDir support;
    FakeHost host;
    host.supportFolder = support.path();

    auto backend = std::make_shared<LargeResultBackend>();
    CloudRecording recording = makeRecording(QStringLiteral("large"), QStringLiteral("장시간 회의.wav"),
                                             at(2025, 3, 13, 9), 734003200, true);
    recording.transcriptCount = segments;
    recording.summaryCount = 2;
    backend->recordings = {recording};
    auto clock = std::make_shared<fake_workspace::FakeClock>(at(2025, 3, 14, 9));
    HomeScreenState home(backend, clock);
    home.setPageUser({{"id", "user-1"}, {"email", "demo@corvanta.test"}});
    home.start();
    fake_workspace::settle();

    desktop_app::applyGlobalSettings();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(1450, 890);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return fail("the window was not shown");
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Corvanta.App\n"
                      "CanvasFrame { anchors.fill: parent; property alias homeScreen: recordings.homeScreen\n"
                      "  RecordingsPane { id: recordings; anchors.fill: parent; cornerRadius: 10 }\n"
                      "}",
                      QUrl(QStringLiteral("qrc:/bench_large_result.qml")));
    QObject *created = component.beginCreate(engine.rootContext());
    if (!created)
        return fail(qPrintable(component.errorString()));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(created));
    root->setProperty("homeScreen", QVariant::fromValue(&home));
    root->setParentItem(window.contentItem());
    component.completeCreate();
    auto *pane = root->findChild<RecordingDetailPaneState *>(QStringLiteral("recordingDetailPaneState"));
    auto *list = root->findChild<QQuickItem *>(QStringLiteral("paneTranscriptList"));
    if (!pane || !list)
        return fail("the recording pane was not made");
    if (!QTest::qWaitFor([&] { return backend->held.waiting() == 1; }, 10000))
        return fail("the pane did not ask for the AI result");
    QTest::qWait(1000);

    qint64 inModelsAt = -1;
    QObject::connect(pane, &RecordingDetailPaneState::aiResultChanged, [&] {
        if (pane->hasTranscript() && inModelsAt < 0)
            inModelsAt = backend->sinceRelease.elapsed();
    });
    qint64 drawnAt = -1;
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&] {
            QQuickItem *row = nullptr;
            if (drawnAt < 0 && inModelsAt >= 0 && list->isVisible())
                QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0));
            if (row)
                drawnAt = backend->sinceRelease.elapsed();
        },
        Qt::DirectConnection);
    // The window thread's longest stand-still from the release to the transcript drawn.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    sinceTick.start();
    ticker.start(2);
    backend->sinceRelease.start();
    backend->held.release();
    if (!QTest::qWaitFor([&] { return drawnAt >= 0; }, 120000))
        return fail("the transcript was not drawn");
    ticker.stop();
    const qint64 gapWhileLoading = std::max(longestGap, sinceTick.elapsed());

    // The same body through the steps alone: parsing, then reading it into the result.
    QElapsedTimer step;
    step.start();
    std::optional<supabase::Json> parsed = supabase::Json::parse(body);
    const qint64 parseMs = step.restart();
    const AiResult alone = AiResult::fromJson((*parsed)["data"]["result"]);
    const qint64 readMs = step.restart();
    parsed.reset();
    const qint64 freeMs = step.restart();
    if (alone.transcriptSegments.size() != segments)
        return fail("the result read alone lost sentences");

    std::printf("segments=%d body_bytes=%zu answered_ms=%lld in_models_ms=%lld drawn_ms=%lld "
                "longest_gap_ms=%lld parse_ms=%lld read_ms=%lld free_json_ms=%lld\n",
                segments, body.size(), static_cast<long long>(backend->answeredAt), static_cast<long long>(inModelsAt),
                static_cast<long long>(drawnAt), static_cast<long long>(gapWhileLoading),
                static_cast<long long>(parseMs), static_cast<long long>(readMs), static_cast<long long>(freeMs));
    std::fflush(stdout);
    root.reset();
    fake_workspace::settle();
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
    if ((args.size() == 3 || args.size() == 4) && args[1] == QLatin1String("large-result"))
        return runLargeResult(args[2].toInt(), args.size() == 4 ? args[3].toStdString() : kLocalCloudJsonType);
    std::fprintf(stderr, "usage: bench_recording_detail pane SECONDS CLICKS | idle-window SECONDS | large-result SEGMENTS [CONTENT-TYPE]\n");
    return 2;
}
