// The workspace's refresh over recordings named with megabytes of text, through the
// application's own cloud client and the local cloud:
//   bench_workspace_refresh COUNT CHARACTERS [REFRESHES]
// Starts corvanta-localcloud seeded (--seed-demo) with COUNT recordings of the demo user, each
// named with CHARACTERS UTF-16 units of markup-like Korean text, signs in with the client, and
// shows the sidebar and the recordings section (recent list, calendar, the first recording's
// detail pane) over the workspace's home screen, with the real backend, offscreen. A 2 ms timer
// on the window's thread records its longest gap: how long the thread went without turning its
// event loop (drawing, input, the player's poll). The thread runs its own event loop throughout
// (never QTest's waits, which sleep between rounds). Measured:
//   - the first load, from the home screen's start to the rows drawn;
//   - REFRESHES (default 5) refresh cycles with nothing changed in the cloud, each started as
//     the 15-second timer starts one (profile, the six loads, device) and followed to its end;
//   - one refresh cycle after a recording was added behind the app's back, so that the list
//     changes and the section draws it.
// Each cycle is timed from its start to its last load applied and followed for 300 ms more;
// beside each longest gap stands the most CPU time the window's thread spent in one gap.
// Prints one line:
//   "recordings=<n> chars=<n> list_bytes=<n> first_load_ms=<n> first_load_gap_ms=<n>
//    first_load_gap_cpu_ms=<n> refresh_ms=<a,b,...> refresh_gap_ms=<a,b,...>
//    refresh_gap_cpu_ms=<a,b,...> changed_ms=<n> changed_gap_ms=<n> changed_gap_cpu_ms=<n>"
// Runs inside scripts/with-test-session.sh with CORVANTA_BUILD_DIR set (as the suites do).
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include "app_cloud.h"
#include "await.h"
#include "fake_host.h"
#include "fake_workspace.h"
#include "local_cloud_process.h"
#include "view_stage.h"
#include "workspace/home_screen/home_screen_state.h"

using supabase::Json;

namespace {

int fail(const char *what)
{
    std::fprintf(stderr, "bench_workspace_refresh: %s\n", what);
    return 1;
}

std::string longName(int index, qsizetype length)
{
    QString name = QStringLiteral("%1 ").arg(index);
    while (name.size() < length)
        name += QStringLiteral("A<B 비교 회의 <u> ");
    name.truncate(length);
    return (name + QStringLiteral(".wav")).toStdString();
}

// The demo folder: `count` recordings of the demo user named with `length` units each, one a
// day, with one second of audio they share; no notes, no links.
bool writeSeed(const QString &folder, int count, qsizetype length)
{
    Json recordings = Json::array();
    for (int i = 0; i < count; ++i)
        recordings.push_back({{"id", "long-" + std::to_string(i)},
                              {"fileName", longName(i, length)},
                              {"recordedDaysAgo", i},
                              {"recordedTime", "09:00"},
                              {"uploadDelayMinutes", 1},
                              {"audioPath", "audio/second.wav"},
                              {"audioContentType", "audio/wav"},
                              {"durationMs", 1000},
                              {"aiResult", nullptr}});
    const Json demo = {{"format", 1}, {"recordings", recordings}, {"aiNotes", Json::array()}, {"shareLinks", Json::array()}};
    QDir().mkpath(folder + "/audio");
    QFile audio(folder + "/audio/second.wav");
    QFile file(folder + "/demo.json");
    return audio.open(QIODevice::WriteOnly) && audio.write("RIFF0000WAVE") == 12 && file.open(QIODevice::WriteOnly)
        && file.write(QByteArray::fromStdString(demo.dump())) > 0;
}

// CPU time of the calling thread, in milliseconds.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The longest time the window's thread went without its 2 ms timer firing, from start() on,
// and the most CPU time the thread itself spent inside one such gap: on a busy machine a gap
// can be the thread waiting for a core, which the second figure tells apart from its own work.
class GapProbe {
public:
    struct Gaps {
        qint64 longestMs = 0;
        double mostCpuMs = 0;
    };

    GapProbe()
    {
        ticker_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker_, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        gaps_ = {};
        sinceTick_.start();
        cpuAtTick_ = threadCpuMs();
        ticker_.start(2);
    }
    Gaps stop()
    {
        tick();
        ticker_.stop();
        return gaps_;
    }

private:
    void tick()
    {
        const double cpu = threadCpuMs();
        gaps_.longestMs = std::max(gaps_.longestMs, sinceTick_.restart());
        gaps_.mostCpuMs = std::max(gaps_.mostCpuMs, cpu - cpuAtTick_);
        cpuAtTick_ = cpu;
    }

    QTimer ticker_;
    QElapsedTimer sinceTick_;
    double cpuAtTick_ = 0;
    Gaps gaps_;
};

// Runs the thread's event loop until `done` holds (checked whenever `sender` emits `signal`)
// or `timeoutMs` pass; false on the time limit.
template <typename Sender, typename Signal, typename Done>
bool runUntil(Sender *sender, Signal signal, Done done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, [&] {
        if (done())
            loop.quit();
    });
    bool timedOut = false;
    QTimer::singleShot(timeoutMs, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    loop.exec();
    return !timedOut;
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Cycle {
    qint64 ms = -1;        // start to the last load applied
    GapProbe::Gaps gaps;   // the window's thread, to 300 ms after that
};

// One refresh cycle as the 15-second timer starts it; followed until all six loads applied.
Cycle refresh(HomeScreenState &home, GapProbe &probe)
{
    int applied = 0;
    const auto counting = QObject::connect(&home, &HomeScreenState::loadApplied, [&applied] { ++applied; });
    QElapsedTimer timer;
    probe.start();
    timer.start();
    home.loadProfile();
    home.loadAll(false);
    home.loadDevice();
    Cycle cycle;
    if (runUntil(&home, &HomeScreenState::loadApplied, [&applied] { return applied >= 6; }, 120000))
        cycle.ms = timer.elapsed();
    runFor(300);
    cycle.gaps = probe.stop();
    QObject::disconnect(counting);
    return cycle;
}

QString joined(const QList<double> &values)
{
    QStringList texts;
    for (const double value : values)
        texts << QString::number(value, 'f', 0);
    return texts.join(u',');
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3)
        return fail("usage: bench_workspace_refresh COUNT CHARACTERS [REFRESHES]");
    const int count = std::atoi(argv[1]);
    const qsizetype length = std::atoll(argv[2]);
    const int refreshes = argc > 3 ? std::atoi(argv[3]) : 5;

    QTemporaryDir seed;
    QTemporaryDir support;
    if (!writeSeed(seed.path(), count, length))
        return fail("the demo folder was not written");
    LocalCloudProcess cloud({QStringLiteral("--seed-demo"), seed.path()});
    if (!startAppCloud(cloud))
        return fail(qPrintable(cloud.errorString()));
    FakeHost host;
    host.supportFolder = support.path();
    const supabase::AuthResponse signedIn = await(BackendService::supabaseClient().auth().signInWithPassword(
        QStringLiteral("demo@corvanta.test"), QStringLiteral("corvanta-demo")));
    if (!signedIn.session)
        return fail("the demo user did not sign in");

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    openViewStage(engine, window);
    // The clock is moved by hand only: the cycles are started here, not by its timer.
    auto clock = std::make_shared<fake_workspace::FakeClock>(QDateTime::currentDateTime());
    HomeScreenState home(makeCloudWorkspaceBackend(), clock);
    home.setPageUser({{"id", QString::fromStdString(signedIn.session->user.id())}, {"email", "demo@corvanta.test"}});

    QQmlComponent component(engine.get());
    component.setData("import QtQuick\nimport Corvanta.App\n"
                      "Item { width: 1450; height: 890; property alias homeScreen: sidebar.homeScreen\n"
                      "  WorkspaceSidebar { id: sidebar; width: 260; height: parent.height }\n"
                      "  RecordingsPane { x: 260; width: 1190; height: parent.height; homeScreen: sidebar.homeScreen }\n"
                      "}",
                      QUrl(QStringLiteral("qrc:/bench_workspace_refresh.qml")));
    std::unique_ptr<QObject> root(component.beginCreate(engine->rootContext()));
    auto *item = qobject_cast<QQuickItem *>(root.get());
    if (!item)
        return fail(qPrintable(component.errorString()));
    item->setProperty("homeScreen", QVariant::fromValue(&home));
    item->setParentItem(window->contentItem());
    component.completeCreate();
    runFor(500);

    // The first load: the rows drawn once every load has applied.
    GapProbe probe;
    int applied = 0;
    const auto counting = QObject::connect(&home, &HomeScreenState::loadApplied, [&applied] { ++applied; });
    QElapsedTimer timer;
    probe.start();
    timer.start();
    home.start();
    if (!runUntil(&home, &HomeScreenState::loadApplied, [&] { return applied >= 6 && home.recordings().size() == count; },
                  120000))
        return fail("the first load did not finish");
    bool drawn = false;
    const auto drawing = QObject::connect(window.get(), &QQuickWindow::frameSwapped, [&drawn] { drawn = true; });
    if (!runUntil(window.get(), &QQuickWindow::frameSwapped, [&drawn] { return drawn; }, 120000))
        return fail("the rows were not drawn");
    const qint64 firstLoadMs = timer.elapsed();
    QObject::disconnect(drawing);
    QObject::disconnect(counting);
    runFor(300);
    const GapProbe::Gaps firstLoad = probe.stop();
    runFor(500);

    QList<double> refreshMs, refreshGaps, refreshCpu;
    for (int i = 0; i < refreshes; ++i) {
        const Cycle cycle = refresh(home, probe);
        if (cycle.ms < 0)
            return fail("a refresh did not finish");
        refreshMs << cycle.ms;
        refreshGaps << cycle.gaps.longestMs;
        refreshCpu << cycle.gaps.mostCpuMs;
    }

    const LocalCloudProcess::Reply added = cloud.control(
        QStringLiteral("recording"), R"({"email": "demo@corvanta.test", "fileName": "추가된 녹음.wav"})");
    if (added.status != 200)
        return fail("the recording was not added");
    const Cycle changed = refresh(home, probe);
    if (changed.ms < 0 || home.recordings().size() != count + 1)
        return fail("the added recording did not arrive");

    const LocalCloudProcess::Reply list = cloud.request(
        "GET", QStringLiteral("/rest/v1/cloud_recording_objects?select=id,file_name,size_bytes,status,recorded_at,"
                              "created_at,uploaded_at&status=eq.active&object_type=eq.audio"), {},
        {{"apikey", cloud.anonKey().toUtf8()},
         {"Authorization", "Bearer " + QByteArray::fromStdString(signedIn.session->accessToken)}});
    std::printf("recordings=%d chars=%lld list_bytes=%lld first_load_ms=%lld first_load_gap_ms=%lld "
                "first_load_gap_cpu_ms=%.0f refresh_ms=%s refresh_gap_ms=%s refresh_gap_cpu_ms=%s changed_ms=%lld "
                "changed_gap_ms=%lld changed_gap_cpu_ms=%.0f\n",
                count, static_cast<long long>(length), static_cast<long long>(list.body.size()),
                static_cast<long long>(firstLoadMs), static_cast<long long>(firstLoad.longestMs), firstLoad.mostCpuMs,
                qPrintable(joined(refreshMs)), qPrintable(joined(refreshGaps)), qPrintable(joined(refreshCpu)),
                static_cast<long long>(changed.ms), static_cast<long long>(changed.gaps.longestMs),
                changed.gaps.mostCpuMs);
    std::fflush(stdout);
    root.reset();
    runFor(100);
    await(BackendService::supabaseClient().auth().signOut());
    return 0;
}
