// Which pages make their rows again for which of the home screen's loads: each page only for the loads
// it shows, and none for a refresh that finds what is shown.
#include <QLoggingCategory>
#include <QTest>

#include <functional>
#include <memory>

#include "fake_share_links.h"
#include "fake_workspace.h"
#include "log_capture.h"
#include "workspace/ai_notes/ai_notes_screen_state.h"
#include "workspace/home_screen/home_screen_state.h"
#include "workspace/recordings/recordings_pane_state.h"
#include "workspace/shares/share_links_screen_state.h"
#include "workspace/sidebar/workspace_sidebar_model.h"
#include "workspace_fixtures.h"

using fake_share_links::FakeClipboard;
using fake_share_links::FakeShareLinksBackend;
using fake_share_links::makeLink;
using fake_workspace::FakeBackend;
using fake_workspace::FakeClock;
using fake_workspace::settle;

namespace {

// What each page writes to its debug log whenever it makes its rows.
const QStringList pages{QStringLiteral("recordings pane"), QStringLiteral("sidebar"), QStringLiteral("AI notes page"),
                        QStringLiteral("share links page")};

const QDateTime morning = at(2025, 3, 14, 9);

// The home screen and the four pages over it, started and settled after `setup` has had its say; the
// share links page lists one link, active for three days.
struct Workspace {
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(morning);
    std::shared_ptr<FakeShareLinksBackend> links = std::make_shared<FakeShareLinksBackend>();
    std::unique_ptr<HomeScreenState> homeScreen;
    RecordingsPaneState recordingsPane;
    WorkspaceSidebarModel sidebar;
    AiNotesScreenState aiNotes;
    std::unique_ptr<ShareLinksScreenState> shareLinks;

    explicit Workspace(const std::function<void(Workspace &)> &setup = {})
    {
        backend->recordings = {makeRecording("r1", "회의.wav", at(2025, 3, 13, 10), 1048576, true),
                               makeRecording("r2", "메모.wav", at(2025, 3, 14, 8))};
        links->stored = {makeLink("l1", DesktopShareSourceType::recording, DesktopShareScope::summary, "active",
                                  morning.addDays(3), at(2025, 3, 13, 9), "주간 회의")};
        if (setup)
            setup(*this);
        // The count the home screen loads agrees with the list the share links page loads and reports.
        backend->shareLinks = int(links->stored.size());
        homeScreen = std::make_unique<HomeScreenState>(backend, clock);
        homeScreen->setPageUser({{"id", "user-1"}, {"email", "demo@corvanta.test"}});
        homeScreen->start();
        settle();
        recordingsPane.setHomeScreen(homeScreen.get());
        sidebar.setHomeScreen(homeScreen.get());
        aiNotes.setHomeScreen(homeScreen.get());
        shareLinks = std::make_unique<ShareLinksScreenState>(links, std::make_shared<FakeClipboard>());
        shareLinks->setHomeScreen(homeScreen.get());
        shareLinks->start();
        settle();
    }

    // One refresh cycle: the 15-second timer fires and every load it starts is applied.
    void refreshCycle() { clock->advance(HomeScreenState::refreshInterval); }
};

// How many times each page made its rows in the text.
QList<int> rebuildsIn(const QString &log)
{
    QList<int> counts;
    for (const QString &page : pages)
        counts << int(log.count(page + QStringLiteral(": rows rebuilt")));
    return counts;
}

QString describe(const QList<int> &counts)
{
    QStringList parts;
    for (qsizetype i = 0; i < pages.size(); ++i)
        parts << pages[i] + QStringLiteral(" ") + QString::number(counts[i]);
    return parts.join(QStringLiteral(", "));
}

} // namespace

class TestPageLoads : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("corvanta.app.ui.debug=true")); }

    void fiveRefreshesThatFindNothingNewMakeNoRows()
    {
        Workspace workspace;
        LogCapture log;
        for (int cycle = 0; cycle < 5; ++cycle)
            workspace.refreshCycle();
        const QList<int> counts = rebuildsIn(log.text());
        QVERIFY2(counts == QList<int>(pages.size(), 0), qPrintable(describe(counts)));
    }

    // A load changes what only some pages show: those make their rows again, no other page does.
    void eachLoadRebuildsOnlyThePagesThatShowIt_data()
    {
        using Change = std::function<void(Workspace &)>;
        // Made before the workspace starts, and between its start and the refresh cycle watched.
        QTest::addColumn<Change>("setup");
        QTest::addColumn<Change>("change");
        // In the order of `pages`: recordings pane, sidebar, AI notes page, share links page.
        QTest::addColumn<QList<bool>>("rebuilt");

        const Change nothing = [](Workspace &) {};
        const auto row = [&](const char *name, Change change, QList<bool> rebuilt, Change setup = {}) {
            QTest::newRow(name) << (setup ? setup : nothing) << change << rebuilt;
        };
        row("profile", [](Workspace &w) { w.backend->profileRow = {{"display_name", "새 이름"}}; },
            {false, true, false, false});
        row("billing status", [](Workspace &w) { w.backend->billing.status = QStringLiteral("active"); },
            {false, true, false, false});
        row("AI usage", [](Workspace &w) { w.backend->usage.freeRemainingSeconds = 60; }, {false, true, false, false});
        row("storage quota", [](Workspace &w) { w.backend->quota = StorageQuota{104857600, 5242880}; },
            {false, true, false, false});
        row("share link count", [](Workspace &w) { w.backend->shareLinks = 2; }, {false, true, false, false});
        row("AI note count", [](Workspace &w) { w.backend->notes.append(AiNote()); }, {false, true, false, false});
        row("device", [](Workspace &w) { w.backend->device = std::nullopt; }, {false, false, false, false});
        row("recordings",
            [](Workspace &w) { w.backend->recordings.prepend(makeRecording("r3", "새 녹음.wav", at(2025, 3, 14, 8, 30))); },
            {true, true, true, false});
        // Texts that depend on the time as well: "오늘" and the periods by the day, the deletion
        // countdown by the hour, "만료됨" by the moment. Each is checked when the load of its data
        // arrives, and here found changed by the time alone.
        row("a new day", nothing, {true, false, true, false},
            [](Workspace &w) { w.clock->setNow(at(2025, 3, 14, 23, 59).addSecs(50)); });
        row("the deletion countdown moves", nothing, {false, true, false, false}, [](Workspace &w) {
            // D-3 at the start, D-2 ten seconds before the cycle.
            w.backend->billing.dataDeletionAt = morning.addDays(2).addSecs(3600 + 5);
        });
        row("a link expires", nothing, {false, false, false, true},
            [](Workspace &w) { w.links->stored.first().expiresAt = morning.addSecs(10); });
    }

    void eachLoadRebuildsOnlyThePagesThatShowIt()
    {
        QFETCH(std::function<void(Workspace &)>, setup);
        QFETCH(std::function<void(Workspace &)>, change);
        QFETCH(QList<bool>, rebuilt);
        Workspace workspace(setup);
        change(workspace);
        LogCapture log;
        workspace.refreshCycle();

        const QList<int> counts = rebuildsIn(log.text());
        QList<bool> seen;
        for (int count : counts)
            seen << (count > 0);
        QVERIFY2(seen == rebuilt, qPrintable(describe(counts)));
    }
};

QTEST_GUILESS_MAIN(TestPageLoads)
#include "test_page_loads.moc"
