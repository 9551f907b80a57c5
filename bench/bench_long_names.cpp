// The recordings section drawn over recordings named with very long texts:
//   bench_long_names CHARACTERS...
// For each length: ten recordings whose names are that many UTF-16 units of markup-like Korean
// text, loaded by the workspace's home screen from a scripted backend (as the view suites do); then
// the sidebar and the recordings section (recent list, day list, detail pane of the first) are
// made and drawn offscreen, after one draw with short names that loads the views' types.
// Prints one line per length:
//   "chars=<n> draw_ms=<view made to its first frame>"
#include <cstdio>
#include <cstdlib>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

#include "fake_workspace.h"
#include "view_stage.h"
#include "workspace/home_screen/home_screen_state.h"
#include "workspace_fixtures.h"

using fake_workspace::FakeBackend;
using fake_workspace::FakeClock;
using fake_workspace::settle;

namespace {

QString longName(int index, qsizetype length)
{
    QString name = QStringLiteral("%1 ").arg(index);
    while (name.size() < length)
        name += QStringLiteral("A<B 비교 회의 <u> ");
    name.truncate(length);
    return name + QStringLiteral(".wav");
}

// Draws the section once; prints its figures when `report`.
void measure(QQmlEngine &engine, QQuickWindow &window, qsizetype length, bool report = true)
{
    auto backend = std::make_shared<FakeBackend>();
    for (int i = 0; i < 10; ++i)
        backend->recordings.append(makeRecording(QStringLiteral("r%1").arg(i), longName(i, length), at(2025, 3, 14, 8 - i / 2)));
    auto clock = std::make_shared<FakeClock>(at(2025, 3, 14, 9));

    HomeScreenState home(backend, clock);
    home.setPageUser({{"id", "user-1"}, {"email", "demo@corvanta.test"}});
    home.start();
    settle();

    bool drawn = false;
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, [&drawn] { drawn = true; });
    QElapsedTimer timer;
    timer.start();
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Corvanta.App\n"
                      "Item { width: 1450; height: 890; property alias homeScreen: sidebar.homeScreen\n"
                      "  WorkspaceSidebar { id: sidebar; width: 260; height: parent.height }\n"
                      "  RecordingsPane { x: 260; width: 1190; height: parent.height; homeScreen: sidebar.homeScreen }\n"
                      "}",
                      QUrl(QStringLiteral("qrc:/bench_long_names.qml")));
    std::unique_ptr<QObject> root(component.beginCreate(engine.rootContext()));
    auto *item = qobject_cast<QQuickItem *>(root.get());
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    item->setProperty("homeScreen", QVariant::fromValue(&home));
    item->setParentItem(window.contentItem());
    component.completeCreate();
    window.update();
    if (!QTest::qWaitFor([&drawn] { return drawn; }, 3600 * 1000))
        std::fprintf(stderr, "no frame drawn\n");
    const qint64 drawMs = timer.elapsed();
    QObject::disconnect(connection);
    if (report)
        std::printf("chars=%lld draw_ms=%lld\n", static_cast<long long>(length), static_cast<long long>(drawMs));
    std::fflush(stdout);
    root.reset();
    settle();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    openViewStage(engine, window);
    if (!QTest::qWaitForWindowExposed(window.get()))
        return 1;
    // The first section made loads its QML types; that is not what is measured.
    measure(*engine, *window, 16, false);
    for (int i = 1; i < argc; ++i)
        measure(*engine, *window, std::atoll(argv[i]));
    window.reset();
    engine.reset();
    return 0;
}
