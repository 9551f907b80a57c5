// The signed-in workspace through the real window, channels, application library, keyring
// and local cloud: what the demo account sees, deleting, data changing behind the app's back,
// sections, returning to the foreground and signing out.
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "engine/lifecycle.h"
#include "engine/view_controller.h"
#include "main_flutter_window.h"
#include "signin_harness.h"
#include "workspace/common/recording_texts.h"
#include "workspace_probe.h"

namespace {

const QString listRoute = QStringLiteral("GET /rest/v1/cloud_recording_objects");
const QString syncRoute = QStringLiteral("POST /functions/v1/sync-membership");
const QString recordingFunction = QStringLiteral("/functions/v1/cloud-recording-upload");

// Set in the copy of this program that stands for the next launch of the application.
const char *const restartRole = "CORVANTA_E2E_WORKSPACE_RESTART";

int runRestartedApplication()
{
    SignInHarness harness;
    QString error;
    if (!e2e_cloud::start(&error) || !harness.start(&error)) {
        std::printf("start-failed %s\n", qPrintable(error));
        return 2;
    }
    const bool signInPage = harness.waitUntilDrawn(QStringLiteral("signInButton"), 15000);
    // Long enough for a stored session to have opened the workspace.
    QTest::qWait(3000);
    std::printf("sign-in-page=%d home=%d\n", signInPage ? 1 : 0, WorkspaceProbe(harness).shown() ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

struct DemoRecording {
    QString title;
    QDateTime recordedAt;
    QString subtitle;
};

// The demo recordings as the list must show them: later days first, earlier times first
// within a day, with the texts built from the demo folder the local cloud was seeded from.
QList<DemoRecording> expectedDemoRecordings()
{
    QFile file(QStringLiteral(E2E_DEMO_JSON));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<DemoRecording> recordings;
    const QDate today = QDate::currentDate();
    for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).object().value("recordings").toArray()) {
        const QJsonObject r = value.toObject();
        const QDateTime at(today.addDays(-r.value("recordedDaysAgo").toInt()),
                           QTime::fromString(r.value("recordedTime").toString(), QStringLiteral("HH:mm")));
        const QJsonObject ai = r.value("aiResult").toObject();
        const bool aiDone = !ai.isEmpty() && ai.value("status").toString() == QStringLiteral("active");
        recordings << DemoRecording{
            recordingDisplayTitle(r.value("fileName").toString()), at,
            QStringLiteral("%1.%2 %3 · %4 · %5")
                .arg(at.date().month())
                .arg(at.date().day())
                .arg(at.toString(QStringLiteral("HH:mm")), formatStorageBytes(r.value("sizeBytes").toInteger()),
                     aiDone ? QStringLiteral("AI 완료") : QStringLiteral("음성"))};
    }
    std::stable_sort(recordings.begin(), recordings.end(), [](const DemoRecording &a, const DemoRecording &b) {
        if (a.recordedAt.date() != b.recordedAt.date())
            return a.recordedAt.date() > b.recordedAt.date();
        return a.recordedAt < b.recordedAt;
    });
    return recordings;
}

} // namespace

class TestE2eWorkspace : public QObject {
    Q_OBJECT

    QTemporaryDir runtimeDir_;
    std::unique_ptr<SignInHarness> app_;
    std::unique_ptr<WorkspaceProbe> workspace_;

    QQuickItem *item(const QString &objectName) const { return app_->visibleItem(objectName); }

    bool control(const QString &path, const QJsonObject &body) const { return e2e_cloud::control(path, body); }

    bool waitForRowCount(int count, int limitMs) const
    {
        return QTest::qWaitFor([&] { return workspace_->recentRows().size() == count; }, limitMs);
    }

    QString describe() const
    {
        return app_->describe() + QStringLiteral("; rows: ") + workspace_->recentTitles().join(QStringLiteral(", "));
    }

    bool resizeWindow(int width, int height)
    {
        app_->window()->resize(width, height);
        return QTest::qWaitFor([&] { return app_->window()->width() == width && app_->window()->height() == height; },
                               3000);
    }

    // Opens the deletion dialog of the drawn row with that title.
    bool openDeletion(const QString &title)
    {
        QQuickItem *button = workspace_->deleteButtonOf(title);
        if (!button)
            return false;
        app_->click(button);
        return QTest::qWaitFor([this] { return !app_->dialogs().isEmpty(); }, 5000);
    }

    bool dialogsClosed() const
    {
        return QTest::qWaitFor([this] { return app_->dialogs().isEmpty(); }, 5000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(runtimeDir_.isValid());
        qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toUtf8());
        QString error;
        QVERIFY2(e2e_cloud::start(&error), qPrintable(error));
        e2e_keyring::clearSession();
        QCOMPARE(expectedDemoRecordings().size(), 10);

        app_ = std::make_unique<SignInHarness>();
        workspace_ = std::make_unique<WorkspaceProbe>(*app_);
        QVERIFY2(app_->start(&error), qPrintable(error));
        QVERIFY(app_->waitUntilDrawn(QStringLiteral("signInButton"), 15000));
    }

    void cleanupTestCase()
    {
        workspace_.reset();
        app_.reset();
        e2e_keyring::clearSession();
    }

    // A failed step leaves no dialog in the way of the next one.
    void cleanup()
    {
        if (!app_)
            return;
        for (int i = 0; i < 3 && !app_->dialogs().isEmpty(); ++i) {
            QTest::keyClick(app_->window(), Qt::Key_Escape);
            QTest::qWait(300);
        }
    }

    void signingInLandsOnTheWorkspaceWithTheDemoRecordings()
    {
        QVERIFY2(signInAsDemo(*app_), qPrintable(describe()));
        QVERIFY2(waitForRowCount(10, 10000), qPrintable(describe()));

        const QList<DemoRecording> expected = expectedDemoRecordings();
        const QList<WorkspaceProbe::Row> rows = workspace_->recentRows();
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(rows[i].title, expected[i].title);
            QCOMPARE(rows[i].subtitle, expected[i].subtitle);
            QCOMPARE(rows[i].selected, i == 0);
        }
        // What is drawn follows the same order.
        const QStringList drawn = workspace_->drawnRecentTitles();
        QVERIFY2(drawn.size() >= 5, qPrintable(drawn.join(", ")));
        QCOMPARE(drawn, workspace_->recentTitles().mid(0, drawn.size()));

        QTRY_COMPARE(workspace_->navCount(QStringLiteral("nav-recordings")), QStringLiteral("10"));
        QTRY_COMPARE(workspace_->navCount(QStringLiteral("nav-aiNotes")), QStringLiteral("4"));
        QTRY_COMPARE(workspace_->navCount(QStringLiteral("nav-shares")), QStringLiteral("7"));
        QCOMPARE(workspace_->navCount(QStringLiteral("nav-settings")), QString());
        QCOMPARE(workspace_->text(QStringLiteral("profileName")), QStringLiteral("데모 사용자"));
        QTRY_COMPARE(workspace_->text(QStringLiteral("profilePlan")), QStringLiteral("체험"));

        // The calendar opens on the newest recording's month with its day selected.
        const QDate newest = expected.first().recordedAt.date();
        QCOMPARE(workspace_->text(QStringLiteral("calendarMonthTitle"), "title"),
                 QStringLiteral("%1년 %2월").arg(newest.year()).arg(newest.month()));
        QCOMPARE(workspace_->text(QStringLiteral("calendarDayHeading")),
                 newest.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral(" 녹음"));
        const auto sameDay = std::count_if(expected.cbegin(), expected.cend(),
                                           [&](const DemoRecording &r) { return r.recordedAt.date() == newest; });
        QCOMPARE(workspace_->text(QStringLiteral("calendarDayCount")), QStringLiteral("%1개").arg(sameDay));
        QVERIFY(e2e_keyring::storedSession().contains(demoEmail));

        QVERIFY(resizeWindow(1560, 980));
        QVERIFY(app_->saveScreenshot(QStringLiteral("workspace-1560x980.png")));
        QVERIFY(resizeWindow(1280, 820));
        QVERIFY(app_->saveScreenshot(QStringLiteral("workspace-1280x820.png")));
        QVERIFY(resizeWindow(1560, 980));
    }

    // Idle on the workspace costs nothing: a refresh that finds what is shown keeps the rows it
    // has and draws no frame.
    void anUnchangedRefreshKeepsTheRowsAndDrawsNothing()
    {
        // A refresh cycle starts every 15 seconds and loads six things at once. The cycle under
        // way is let finish, then the next one is watched whole.
        QSignalSpy loads(workspace_->shell(), SIGNAL(loadApplied()));
        QVERIFY(loads.isValid());
        QVERIFY(loads.wait(20000));
        QTest::qWait(2000);

        QSignalSpy frames(app_->window(), &QQuickWindow::frameSwapped);
        loads.clear();
        QList<QPointer<QQuickItem>> rows;
        for (QQuickItem *row : workspace_->drawnRecentRows())
            rows << row;
        QVERIFY2(rows.size() >= 5, qPrintable(describe()));
        QTRY_VERIFY_WITH_TIMEOUT(loads.size() >= 6, 20000);
        QTest::qWait(1000);

        QCOMPARE(frames.size(), 0);
        for (const QPointer<QQuickItem> &row : rows)
            QVERIFY2(row, "a row was made again for a recording that did not change");
        QCOMPARE(workspace_->drawnRecentRows().size(), rows.size());
    }

    void cancellingTheDeletionKeepsTheRecording()
    {
        const QString title = workspace_->recentTitles().at(2);
        const int deletionsBefore = e2e_cloud::logCount(QStringLiteral("POST ") + recordingFunction);
        QVERIFY2(openDeletion(title), qPrintable(describe()));
        const auto dialogs = app_->dialogs();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0].title, QStringLiteral("클라우드 녹음 삭제"));
        QCOMPARE(dialogs[0].message,
                 title + QStringLiteral(" 녹음을 삭제할까요?\n삭제하면 데스크톱 클라우드 목록에서 사라집니다."));
        QCOMPARE(dialogs[0].confirm->property("text").toString(), QStringLiteral("삭제"));
        QVERIFY(app_->saveScreenshot(QStringLiteral("workspace-delete-confirm.png")));

        app_->click(item(QStringLiteral("messageDialogCancel")));
        QVERIFY(dialogsClosed());
        QTest::qWait(500);
        QCOMPARE(workspace_->recentRows().size(), 10);
        QVERIFY(workspace_->recentTitles().contains(title));
        // Nothing went to the cloud's recording actions but the periodic lists.
        QVERIFY(e2e_cloud::logCount(QStringLiteral("POST ") + recordingFunction) - deletionsBefore <= 2);
    }

    void confirmingTheDeletionRemovesTheRecordingInTheCloud()
    {
        const QString title = workspace_->recentTitles().at(2);
        QVERIFY2(openDeletion(title), qPrintable(describe()));
        app_->click(app_->dialogs().first().confirm);
        QVERIFY(dialogsClosed());
        // The list after the reload comes from the cloud: the recording is gone there.
        QVERIFY2(waitForRowCount(9, 10000), qPrintable(describe()));
        QVERIFY(!workspace_->recentTitles().contains(title));
        QTRY_COMPARE(workspace_->navCount(QStringLiteral("nav-recordings")), QStringLiteral("9"));
    }

    void aFailedDeletionShowsTheMessageWithoutItsPrefix_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("screenshot");
        QTest::newRow("refused") << 200
                                 << QJsonObject{{"success", false}, {"message", "삭제할 수 없는 녹음입니다."}}
                                 << "삭제할 수 없는 녹음입니다."
                                 << "workspace-delete-failed.png";
        QTest::newRow("server error") << 500 << QJsonObject{{"message", "injected failure"}}
                                      << "FunctionException(status: 500, details: {\"message\":\"injected failure\"}, "
                                         "reasonPhrase: Internal Server Error)"
                                      << "workspace-delete-failed-500.png";
    }

    void aFailedDeletionShowsTheMessageWithoutItsPrefix()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QString, message);
        QFETCH(QString, screenshot);
        const QString title = workspace_->recentTitles().first();
        QVERIFY2(openDeletion(title), qPrintable(describe()));
        QVERIFY(control(QStringLiteral("/__control/route"), {{"path", recordingFunction},
                                                            {"failStatus", status},
                                                            {"body", body},
                                                            {"times", 1}}));
        app_->click(app_->dialogs().first().confirm);
        QVERIFY(QTest::qWaitFor([this] { return !app_->dialogs().isEmpty() &&
                                                app_->dialogs().first().title == QStringLiteral("삭제 실패"); },
                                10000));
        const auto dialogs = app_->dialogs();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0].message, message);
        QVERIFY(!dialogs[0].message.contains(QStringLiteral("Exception: ")));
        QCOMPARE(dialogs[0].confirm->property("text").toString(), QStringLiteral("확인"));
        QVERIFY(!item(QStringLiteral("messageDialogCancel")));
        QVERIFY(app_->saveScreenshot(screenshot));
        app_->click(dialogs[0].confirm);
        QVERIFY(dialogsClosed());
        QVERIFY(workspace_->recentTitles().contains(title));
    }

    void aRecordingAddedInTheCloudAppearsWithoutAClick()
    {
        QVERIFY(control(QStringLiteral("/__control/recording"), {{"email", demoEmail}, {"fileName", "외부 추가 녹음.wav"}}));
        // The 15-second refresh brings it.
        QVERIFY2(waitForRowCount(10, 20000), qPrintable(describe()));
        const auto rows = workspace_->recentRows();
        const auto added = std::find_if(rows.cbegin(), rows.cend(),
                                        [](const WorkspaceProbe::Row &r) { return r.title == QStringLiteral("외부 추가 녹음"); });
        QVERIFY(added != rows.cend());
        QVERIFY2(added->subtitle.startsWith(QStringLiteral("오늘 ")), qPrintable(added->subtitle));
        QVERIFY2(added->subtitle.endsWith(QStringLiteral(" · 32KB · 음성")), qPrintable(added->subtitle));
        QTRY_COMPARE(workspace_->navCount(QStringLiteral("nav-recordings")), QStringLiteral("10"));
    }

    void choosingASectionReloadsAndComingBackStartsAfresh()
    {
        QVERIFY(control(QStringLiteral("/__control/recording"), {{"email", demoEmail}, {"fileName", "섹션 선택 녹음.wav"}}));
        const int listsBefore = e2e_cloud::logCount(listRoute);
        app_->click(item(QStringLiteral("nav-recordings")));
        QVERIFY2(QTest::qWaitFor([&] { return e2e_cloud::logCount(listRoute) > listsBefore; }, 2000),
                 "choosing the section shown did not reload");
        QVERIFY2(waitForRowCount(11, 3000), qPrintable(describe()));

        app_->click(item(QStringLiteral("nav-settings")));
        QTRY_COMPARE(workspace_->text(QStringLiteral("sectionTitle")), QStringLiteral("설정"));
        QVERIFY(!item(QStringLiteral("recentList")));
        QVERIFY(app_->saveScreenshot(QStringLiteral("workspace-settings-placeholder.png")));

        app_->click(item(QStringLiteral("nav-recordings")));
        QVERIFY(app_->waitUntilDrawn(QStringLiteral("recentList"), 5000));
        QCOMPARE(workspace_->recentRows().first().selected, true);
    }

    void returningToTheForegroundReloadsWithMembershipSync()
    {
        QVERIFY(control(QStringLiteral("/__control/membership"), {{"email", demoEmail},
                                                                 {"plan", "monthly"},
                                                                 {"status", "active"},
                                                                 {"periodEndsAt", "2031-07-01T00:00:00+09:00"}}));
        const QDateTime deletion = QDateTime::currentDateTimeUtc().addSecs(49 * 3600 + 600);
        QVERIFY(control(QStringLiteral("/__control/account-deletion"),
                        {{"email", demoEmail}, {"dataDeletionAt", deletion.toString(Qt::ISODate)}}));
        const int syncsBefore = e2e_cloud::logCount(syncRoute);

        emit app_->window()->viewController()->lifecycle()->resumed();
        QVERIFY2(QTest::qWaitFor([&] { return e2e_cloud::logCount(syncRoute) > syncsBefore; }, 3000),
                 "no membership sync on return to the foreground");
        QTRY_COMPARE_WITH_TIMEOUT(workspace_->text(QStringLiteral("deletionNoticeText")),
                                  QStringLiteral("데이터 삭제 D-3"), 5000);
        QTRY_COMPARE(workspace_->text(QStringLiteral("profilePlan")), QStringLiteral("월간"));
        const QString footnote = workspace_->text(QStringLiteral("membershipFootnote"));
        QVERIFY2(footnote.contains(QStringLiteral("월간 · ")) && footnote.contains(QStringLiteral("맴버쉽 관리")),
                 qPrintable(footnote));
        QCOMPARE(workspace_->text(QStringLiteral("aiTimeMeter"), "detailText"), QStringLiteral("사용 시간 제한 없음"));
        QVERIFY(app_->saveScreenshot(QStringLiteral("workspace-paid-deletion-notice.png")));
    }

    void signingOutReturnsToTheSignInPageAndARestartStaysThere()
    {
        app_->click(item(QStringLiteral("signOutButton")));
        QVERIFY2(app_->waitUntilDrawn(QStringLiteral("signInButton"), 10000), qPrintable(describe()));
        QVERIFY(QTest::qWaitFor([this] { return !workspace_->shown(); }, 5000));
        QVERIFY(e2e_keyring::storedSession().isEmpty());
        QVERIFY(app_->saveScreenshot(QStringLiteral("workspace-signed-out.png")));

        workspace_.reset();
        app_.reset();
        QTemporaryDir otherRuntime;
        QProcess next;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(restartRole), QStringLiteral("1"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime.path());
        next.setProcessEnvironment(environment);
        next.setProcessChannelMode(QProcess::MergedChannels);
        next.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(next.waitForFinished(60000));
        const QString output = QString::fromUtf8(next.readAll());
        QVERIFY2(next.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("sign-in-page=1 home=0")), qPrintable(output));
    }
};

int main(int argc, char *argv[])
{
    useVirtualScreen();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CORVANTA AI"));
    if (qEnvironmentVariableIsSet(restartRole))
        return runRestartedApplication();
    TestE2eWorkspace test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_workspace.moc"
