// Every cloud call of the landed screens meets every way a network or server fails: the
// release gate, e-mail sign-in, restoring a stored session, the workspace's profile read, its
// six loads, its membership sync on return to the foreground and recording deletion. One table
// of rows (call × fault); each row checks what the user sees, that a click still works
// afterwards and that nothing was lost (the stored session, the recordings, the shown values).
// The table runs in parts side by side, one per call (CTest runs one entry per part).
#include <algorithm>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QMetaEnum>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "cloud_faults.h"
#include "engine/lifecycle.h"
#include "engine/view_controller.h"
#include "main_flutter_window.h"
#include "signin_harness.h"
#include "workspace/home_screen/home_screen_state.h"
#include "workspace_probe.h"

namespace {

const QString signInFailed = QStringLiteral("로그인 실패");
const QString unreachableText = QStringLiteral("Supabase 연결을 확인하지 못했습니다.");
const QString delayedText = QStringLiteral("로그인 응답이 지연되고 있습니다. 다시 시도해 주세요.");
const QString noUserTitle = QStringLiteral("로그인 확인 필요");
const QString noUserText = QStringLiteral("Supabase 응답에서 사용자 정보를 받지 못했습니다.");
const QString deletionFailed = QStringLiteral("삭제 실패");

// How a call is made to happen, and so which state of the program a row needs.
enum class Trigger {
    Launch,        // the release gate, at start-up
    EmailSignIn,   // the sign-in form's button
    Restore,       // a launch over a stored session whose access token has expired
    SectionReload, // choosing the recordings section again reloads the six loads
    Resume,        // returning to the foreground: profile, membership sync, loads
    Deletion,      // confirming a recording's deletion
    SectionOpen,   // opening a section whose page loads its own list
    Selection,     // choosing a recording: the detail pane reads its AI result and audio address
};

// A section page with a list of its own, as the user sees it.
struct SectionList {
    QString entry;     // the sidebar entry that opens it
    QString tile;      // objectName of a drawn row
    QString hint;      // objectName of the text shown in place of rows
    QString emptyText; // the hint while the page holds no rows
};

// What the workspace shows that its loads fill in, by the objectName (and property) shown.
const QStringList planFields{"profilePlan", "membershipFootnote", "deletionNoticeText"};
const QStringList usageFields{"profilePlan", "membershipFootnote", "aiTimeMeter", "aiNoteMeter"};
const QStringList listFields{"recentList", "nav-recordings"};
const QStringList countFields{"nav-aiNotes", "nav-shares"};

struct CloudCall {
    QString name;
    Trigger trigger;
    QString method;
    QString path;
    // The call's own limit; the slow fault answers after it (0: the call has none).
    int limitMs = 0;
    // The shown values this call fills in.
    QStringList fills = {};
    // Whether a well-formed reply that is not a success gives a fallback value (an empty
    // list, the stand-by usage, no quota) that is shown in place of the last one.
    bool judgedReply = false;
    // A call that must still be made after this one failed ("METHOD path"), or empty.
    QString followedBy = {};
    // For SectionOpen: the page whose list the call fills.
    SectionList page = {};
};

// The cloud calls of the landed screens. Screens that land later add their calls here and,
// where they need a trigger of their own, a case to runCase.
const QList<CloudCall> &cloudCalls()
{
    static const QList<CloudCall> calls{
        {"release gate", Trigger::Launch, "POST", "/rest/v1/rpc/get_app_release_gate", 5000},
        {"e-mail sign-in", Trigger::EmailSignIn, "POST", "/auth/v1/token", 35000},
        {"session restore", Trigger::Restore, "POST", "/auth/v1/token"},
        {"profile", Trigger::Resume, "GET", "/rest/v1/user_profiles", 0, {"profileName"}},
        // A failed sync is ignored and the cycle still loads.
        {"membership sync", Trigger::Resume, "POST", "/functions/v1/sync-membership", 0, {}, false,
         "GET /rest/v1/cloud_recording_objects"},
        {"billing status", Trigger::SectionReload, "POST", "/rest/v1/rpc/get_my_membership_billing_status", 0,
         planFields, true},
        {"ai usage", Trigger::SectionReload, "POST", "/rest/v1/rpc/get_my_ai_usage_status", 0, usageFields, true},
        {"storage quota", Trigger::SectionReload, "POST", "/rest/v1/rpc/get_my_cloud_storage_quota", 0,
         {"storageMeter"}, true},
        {"recordings", Trigger::SectionReload, "GET", "/rest/v1/cloud_recording_objects", 0, listFields},
        {"ai results", Trigger::SectionReload, "GET", "/rest/v1/cloud_recording_ai_results", 0, listFields},
        // The share links and AI notes lists are two actions of one function.
        {"share links and ai notes", Trigger::SectionReload, "POST", "/functions/v1/cloud-recording-upload", 0,
         countFields, true},
        {"recording deletion", Trigger::Deletion, "POST", "/functions/v1/cloud-recording-upload"},
        {"recording detail loads", Trigger::Selection, "POST", "/functions/v1/cloud-recording-upload"},
        {"ai notes page list", Trigger::SectionOpen, "POST", "/functions/v1/cloud-recording-upload", 0, countFields,
         true, {}, {"nav-aiNotes", "noteTile", "noteListHint", "아직 생성된 AI 노트가 없습니다."}},
        {"share links page list", Trigger::SectionOpen, "POST", "/functions/v1/cloud-recording-upload", 0, countFields,
         true, {}, {"nav-shares", "shareLinkTile", "shareListHint", "아직 생성된 공유 링크가 없습니다."}},
    };
    return calls;
}

// A call's rows as a part of the table: its name in lower case with "_" between the words
// ("share links and ai notes": share_links_and_ai_notes). CORVANTA_TEST_PART chooses the rows of
// one call, every row without it; each part brings about the state its rows need on its own.
QString partOf(const CloudCall &call)
{
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9]+"));
    return call.name.toLower().replace(separators, QStringLiteral("_"));
}

QString chosenPart()
{
    return qEnvironmentVariable("CORVANTA_TEST_PART");
}

const CloudCall *callNamed(const QString &name)
{
    for (const CloudCall &call : cloudCalls()) {
        if (call.name == name)
            return &call;
    }
    return nullptr;
}

bool signedOutTrigger(Trigger trigger)
{
    return trigger == Trigger::Launch || trigger == Trigger::EmailSignIn;
}

// The faults a call meets. Signed-out calls carry no token to expire; a restore is itself the
// refresh of an expired token, and meets the auth server's outright refusal as well.
QList<CloudFault> faultsOf(const CloudCall &call)
{
    QList<CloudFault> faults = networkFaults();
    if (signedOutTrigger(call.trigger) || call.trigger == Trigger::Restore)
        faults.removeAll(CloudFault::ExpiredTokenRefreshFails);
    if (call.trigger == Trigger::Restore)
        faults << CloudFault::RefreshRefused;
    return faults;
}

// What the user is shown. Only the sign-in form and a deletion speak of failures; the gate,
// a restore and the workspace's loads fail in silence and keep what they showed.
ExpectedSight expectedSight(const CloudCall &call, CloudFault fault)
{
    switch (call.trigger) {
    case Trigger::EmailSignIn:
        switch (fault) {
        case CloudFault::ServerErrorJson:
            return ExpectedSight::dialog(signInFailed, injectedServerMessage());
        case CloudFault::Slow:
            return ExpectedSight::dialog(signInFailed, delayedText);
        case CloudFault::MalformedJson:
        case CloudFault::EmptyOk:
            return ExpectedSight::dialog(noUserTitle, noUserText);
        default:
            return ExpectedSight::dialog(signInFailed, unreachableText);
        }
    case Trigger::Deletion:
        switch (fault) {
        case CloudFault::ServerErrorJson:
        case CloudFault::Slow:
            // The functions client's error as it stands: it carries no "Exception: " prefix.
            return ExpectedSight::dialog(deletionFailed, QStringLiteral("FunctionException(status: 500, details: "
                                                                       "{\"message\":\"%1\"}, reasonPhrase: "
                                                                       "Internal Server Error)")
                                                             .arg(injectedServerMessage()));
        case CloudFault::MalformedJson:
        case CloudFault::EmptyOk:
            return ExpectedSight::dialog(deletionFailed, QStringLiteral("클라우드 녹음을 삭제하지 못했습니다."));
        case CloudFault::ExpiredTokenRefreshFails:
            return ExpectedSight::dialog(deletionFailed, injectedServerMessage());
        default:
            return ExpectedSight::dialog(deletionFailed);
        }
    default:
        return ExpectedSight::silence();
    }
}

// A 200 that reads as a well-formed reply without success rather than as a failure, so that the
// call's fallback is shown: an empty one (a database function may answer nothing), or text that
// is not JSON from a function (the functions client hands the text on as the reply).
bool answersAsNoSuccess(const CloudCall &call, CloudFault fault)
{
    if (!call.judgedReply)
        return false;
    const bool function = call.path.startsWith(QStringLiteral("/functions/"));
    return fault == CloudFault::EmptyOk || (function && fault == CloudFault::MalformedJson);
}

// The stored session survives everything but the auth server's definite refusal.
bool sessionSurvives(CloudFault fault)
{
    return fault != CloudFault::RefreshRefused;
}

} // namespace

class TestE2eFaults : public QObject {
    Q_OBJECT

    QTemporaryDir runtimeDir_;
    std::unique_ptr<SignInHarness> app_;
    std::unique_ptr<WorkspaceProbe> workspace_;
    // The workspace was opened with tokens that expire at once.
    bool expiringTokens_ = false;

    QQuickItem *item(const QString &objectName) const { return app_->visibleItem(objectName); }

    QString describe() const
    {
        return app_ ? app_->describe() + QStringLiteral("; rows: ") + workspace_->recentTitles().join(", ")
                    : QStringLiteral("no window");
    }

    void close()
    {
        workspace_.reset();
        app_.reset();
        expiringTokens_ = false;
    }

    bool launch()
    {
        close();
        app_ = launchSignInPage(QStringLiteral("signInButton"));
        if (app_)
            workspace_ = std::make_unique<WorkspaceProbe>(*app_);
        return app_ != nullptr;
    }

    static int calls(const CloudCall &call) { return e2e_cloud::logCount(call.method + ' ' + call.path); }
    static int refreshes() { return e2e_cloud::logCount(QStringLiteral("POST ") + refreshPath); }

    // The cloud's request counts a row takes before it makes its call.
    struct CallMarks {
        int calls = 0;
        int refreshes = 0;
    };
    static CallMarks marks(const CloudCall &call) { return {calls(call), refreshes()}; }

    // Waits until the call reached the cloud (with an expired token: until its refresh did, which
    // fails before the call is sent); the cloud logs a request once it has answered it. Empty when
    // it did, else what did not happen.
    static QString waitForCall(const CloudCall &call, const CallMarks &before, CloudFault fault, int limitMs)
    {
        if (fault == CloudFault::ExpiredTokenRefreshFails)
            return QTest::qWaitFor([&] { return refreshes() > before.refreshes; }, limitMs)
                       ? QString()
                       : QStringLiteral("the expired token was not refreshed");
        return QTest::qWaitFor([&] { return calls(call) > before.calls; }, limitMs)
                   ? QString()
                   : QStringLiteral("the call was not made");
    }

    // The stored session a row compares with at its end. With expiring tokens, a refresh the
    // cloud answered just before the fault was in place may still be storing its session: read it
    // once a second has passed with no refresh answered and the stored text unmoved.
    static QString storedSessionOnceSettled(bool expiring)
    {
        QString stored = e2e_keyring::storedSession();
        QElapsedTimer waited;
        waited.start();
        while (expiring && waited.elapsed() < 8000) {
            const int answeredBefore = refreshes();
            QTest::qWait(1000);
            const QString now = e2e_keyring::storedSession();
            if (now == stored && refreshes() == answeredBefore)
                break;
            stored = now;
        }
        return stored;
    }

    // What the workspace shows that the loads fill in: a failed load must leave all of it.
    QMap<QString, QString> workspaceView() const
    {
        QMap<QString, QString> view;
        view.insert(QStringLiteral("recentList"), workspace_->recentTitles().join('|'));
        for (const char *entry : {"nav-recordings", "nav-aiNotes", "nav-shares"})
            view.insert(QString::fromLatin1(entry), workspace_->navCount(QString::fromLatin1(entry)));
        for (const char *name : {"profileName", "profilePlan", "membershipFootnote", "deletionNoticeText"})
            view.insert(QString::fromLatin1(name), workspace_->text(QString::fromLatin1(name)));
        for (const char *meter : {"aiTimeMeter", "aiNoteMeter", "storageMeter"})
            view.insert(QString::fromLatin1(meter), workspace_->text(QString::fromLatin1(meter), "detailText"));
        return view;
    }

    static QMap<QString, QString> without(QMap<QString, QString> view, const QStringList &fields)
    {
        for (const QString &field : fields)
            view.remove(field);
        return view;
    }

    bool workspaceFilled() const
    {
        return !workspace_->recentTitles().isEmpty() &&
               !workspace_->navCount(QStringLiteral("nav-aiNotes")).isEmpty() &&
               !workspace_->navCount(QStringLiteral("nav-shares")).isEmpty() &&
               !workspace_->text(QStringLiteral("storageMeter"), "detailText").isEmpty();
    }

    // A signed-in workspace with every load landed (tokens expiring at once when asked).
    bool openWorkspace(bool expiringTokens)
    {
        if (app_ && workspace_->shown() && expiringTokens_ == expiringTokens)
            return true;
        e2e_keyring::clearSession();
        if (expiringTokens && !shortLivedTokens())
            return false;
        if (!launch() || !signInAsDemo(*app_))
            return false;
        expiringTokens_ = expiringTokens;
        return everyLoadLanded();
    }

    // The sidebar shows 0 until its counts land, so a filled look does not prove the first load
    // cycle is over (with expiring tokens it outlasts the sign-in): a cycle of the test's own, as
    // a return to the app starts, is watched until each of its loads has landed.
    bool everyLoadLanded()
    {
        QSignalSpy loads(workspace_->homeScreen(), SIGNAL(loadApplied(HomeScreenState::Load)));
        if (!loads.isValid())
            return false;
        emit app_->window()->viewController()->lifecycle()->resumed();
        const auto landedKinds = [&loads] {
            QSet<int> kinds;
            for (const QList<QVariant> &load : loads)
                kinds.insert(load.at(0).toInt());
            return kinds.size();
        };
        const int kindsPerCycle = QMetaEnum::fromType<HomeScreenState::Load>().keyCount();
        return QTest::qWaitFor([&] { return landedKinds() == kindsPerCycle && workspaceFilled(); }, 15000);
    }

    // A click still works: the sign-in button answers empty fields with its own dialog, which
    // its button closes again.
    QString signInPageAnswers()
    {
        QQuickItem *button = item(QStringLiteral("signInButton"));
        if (!button || !button->isEnabled())
            return QStringLiteral("the sign-in button is not enabled: ") + describe();
        app_->click(button);
        if (!QTest::qWaitFor([this] { return !app_->dialogs().isEmpty(); }, 3000) ||
            app_->dialogs().first().title != QStringLiteral("로그인 정보를 확인해주세요"))
            return QStringLiteral("the sign-in button did not answer: ") + describe();
        app_->click(app_->dialogs().first().confirm);
        return QTest::qWaitFor([this] { return app_->dialogs().isEmpty(); }, 3000)
                   ? QString()
                   : QStringLiteral("the dialog did not close: ") + describe();
    }

    // A click still works: the sidebar switches sections and back.
    QString workspaceAnswers()
    {
        app_->click(item(QStringLiteral("nav-settings")));
        const auto settingsShown = [this] {
            return workspace_->text(QStringLiteral("sectionTitle")) == QStringLiteral("설정");
        };
        if (!QTest::qWaitFor(settingsShown, 3000))
            return QStringLiteral("the settings section did not open: ") + describe();
        app_->click(item(QStringLiteral("nav-recordings")));
        return app_->waitUntilDrawn(QStringLiteral("recentList"), 3000)
                   ? QString()
                   : QStringLiteral("the recordings section did not come back: ") + describe();
    }

    void runGateCase(const CloudCall &call, CloudFault fault);
    void runSignInCase(const CloudCall &call, CloudFault fault);
    void runRestoreCase(const CloudCall &call, CloudFault fault);
    void runWorkspaceLoadCase(const CloudCall &call, CloudFault fault);
    void runDeletionCase(const CloudCall &call, CloudFault fault);
    void runSectionOpenCase(const CloudCall &call, CloudFault fault);
    void runSelectionCase(const CloudCall &call, CloudFault fault);

private slots:
    void initTestCase()
    {
        QVERIFY(runtimeDir_.isValid());
        qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toUtf8());
        // Run in parts, each part is a call and every call is a part: a call left out would
        // lose its rows unseen.
        if (!chosenPart().isEmpty()) {
            const QStringList parts = qEnvironmentVariable("CORVANTA_TEST_PARTS").split(QLatin1Char(','));
            const auto isChosen = [](const CloudCall &call) { return partOf(call) == chosenPart(); };
            QVERIFY2(std::any_of(cloudCalls().begin(), cloudCalls().end(), isChosen),
                     qPrintable(QStringLiteral("no call is the part ") + chosenPart()));
            for (const CloudCall &call : cloudCalls())
                QVERIFY2(parts.contains(partOf(call)), qPrintable(QStringLiteral("no part runs ") + partOf(call)));
        }
        QString error;
        QVERIFY2(e2e_cloud::start(&error), qPrintable(error));
        e2e_keyring::clearSession();
    }

    void cleanupTestCase()
    {
        close();
        e2e_keyring::clearSession();
    }

    // A failed row leaves no dialog, fault or expired login in the way of the next one.
    void cleanup()
    {
        if (app_) {
            for (int i = 0; i < 3 && !app_->dialogs().isEmpty(); ++i) {
                app_->click(app_->dialogs().first().confirm);
                QTest::qWait(300);
            }
        }
        if (!expiringTokens_)
            clearCloudFaults();
    }

    void faultCase_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<CloudFault>("fault");
        // Rows that share a state run together: signed-out launches, the form, restores, the
        // workspace, and last the workspace whose tokens expire.
        for (const bool expiring : {false, true}) {
            for (const CloudCall &call : cloudCalls()) {
                if (!chosenPart().isEmpty() && partOf(call) != chosenPart())
                    continue;
                for (const CloudFault fault : faultsOf(call)) {
                    if ((fault == CloudFault::ExpiredTokenRefreshFails) != expiring)
                        continue;
                    const QString row = call.name + QStringLiteral(": ") + faultName(fault);
                    QTest::newRow(qPrintable(row)) << call.name << fault;
                }
            }
        }
    }

    void faultCase()
    {
        QFETCH(QString, call);
        QFETCH(CloudFault, fault);
        const CloudCall *cloudCall = callNamed(call);
        QVERIFY(cloudCall);
        switch (cloudCall->trigger) {
        case Trigger::Launch:
            runGateCase(*cloudCall, fault);
            break;
        case Trigger::EmailSignIn:
            runSignInCase(*cloudCall, fault);
            break;
        case Trigger::Restore:
            runRestoreCase(*cloudCall, fault);
            break;
        case Trigger::SectionReload:
        case Trigger::Resume:
            runWorkspaceLoadCase(*cloudCall, fault);
            break;
        case Trigger::Deletion:
            runDeletionCase(*cloudCall, fault);
            break;
        case Trigger::SectionOpen:
            runSectionOpenCase(*cloudCall, fault);
            break;
        case Trigger::Selection:
            runSelectionCase(*cloudCall, fault);
            break;
        }
    }
};

// The gate fails in silence: the sign-in page, no dialog, the form usable.
void TestE2eFaults::runGateCase(const CloudCall &call, CloudFault fault)
{
    close();
    e2e_keyring::clearSession();
    const int before = calls(call);
    // Late enough that a page waiting for it could not open before the test looks.
    const int lateMs = call.limitMs + 4000;
    QVERIFY(injectCloudFault(fault, call.path, {lateMs}));
    QElapsedTimer started;
    started.start();
    QVERIFY2(launch(), "the sign-in page did not open");
    if (fault == CloudFault::Slow) {
        // The page waited for the gate up to its limit and not for the late answer (which the
        // cloud does not log, its caller having gone).
        QVERIFY2(started.elapsed() >= call.limitMs - 500 && started.elapsed() < lateMs,
                 qPrintable(QString::number(started.elapsed())));
    } else {
        QVERIFY2(calls(call) > before, "the gate was not asked");
    }
    const QString sight = checkSight(*app_, expectedSight(call, fault), 1500);
    QVERIFY2(sight.isEmpty(), qPrintable(sight));
    QVERIFY(workspace_->shown() == false);
    const QString answered = signInPageAnswers();
    QVERIFY2(answered.isEmpty(), qPrintable(answered));
}

// The form names the failure, keeps what was typed, stores nothing and can be used again.
void TestE2eFaults::runSignInCase(const CloudCall &call, CloudFault fault)
{
    if (!app_ || workspace_->shown() || !app_->formState()) {
        e2e_keyring::clearSession();
        QVERIFY(launch());
    }
    // The shortest limit the form is given in tests; the server answers well after it and then
    // refuses, so that nothing signs in behind the test's back.
    const int limitMs = 1500;
    QVERIFY(app_->setSignInTimeLimit(std::chrono::milliseconds(limitMs)));
    QVERIFY(injectCloudFault(fault, call.path, {limitMs + 2500, true}));
    if (item(QStringLiteral("emailField"))->property("text").toString().isEmpty())
        QVERIFY(enterDemoCredentials(*app_));
    const int before = calls(call);
    app_->click(item(QStringLiteral("signInButton")));
    const QString sight = checkSight(*app_, expectedSight(call, fault), limitMs + 8000);
    QVERIFY2(sight.isEmpty(), qPrintable(sight));
    QVERIFY(!app_->formBusy());
    QVERIFY(!workspace_->shown());
    QVERIFY(e2e_keyring::storedSession().isEmpty());
    QCOMPARE(item(QStringLiteral("emailField"))->property("text").toString(), demoEmail);
    QCOMPARE(item(QStringLiteral("passwordField"))->property("text").toString(), demoPassword);

    app_->click(app_->dialogs().first().confirm);
    QVERIFY(QTest::qWaitFor([this] { return app_->dialogs().isEmpty(); }, 3000));
    QVERIFY(item(QStringLiteral("signInButton"))->isEnabled());
    QCOMPARE(item(QStringLiteral("signInButton"))->property("text").toString(), QStringLiteral("로그인"));
    if (fault == CloudFault::Slow) {
        // The refusal that comes after the limit shows nothing more.
        QTest::qWait(3000);
        QVERIFY2(app_->dialogs().isEmpty(), qPrintable(describe()));
    } else {
        QVERIFY(calls(call) > before);
    }
}

// A stored session whose refresh fails leaves the sign-in form idle and silent, and stays
// stored for the next start unless the auth server refused it.
void TestE2eFaults::runRestoreCase(const CloudCall &call, CloudFault fault)
{
    close();
    QVERIFY(shortLivedTokens());
    const QByteArray session = e2e_cloud::passwordSession(demoEmail, demoPassword);
    QVERIFY2(!session.isEmpty(), "no session from the auth service");
    QVERIFY(clearCloudFaults());
    QVERIFY(e2e_keyring::storeSession(session));
    const QString stored = e2e_keyring::storedSession();
    QVERIFY(injectCloudFault(fault, call.path, {3000}));
    const int before = calls(call);
    QVERIFY2(launch(), "the sign-in page did not open");
    QVERIFY2(QTest::qWaitFor([&] { return calls(call) > before; }, 5000), "the stored session was not refreshed");

    if (fault == CloudFault::Slow) {
        // The form is there and usable while the refresh waits; the late answer still signs in.
        const QString answered = signInPageAnswers();
        QVERIFY2(answered.isEmpty(), qPrintable(answered));
        QVERIFY2(app_->waitForHome(10000), qPrintable(describe()));
        QCOMPARE(app_->homeEmail(), demoEmail);
        QVERIFY(e2e_keyring::storedSession().contains(demoEmail));
        return;
    }
    const QString sight = checkSight(*app_, expectedSight(call, fault), 2000);
    QVERIFY2(sight.isEmpty(), qPrintable(sight));
    QVERIFY(!workspace_->shown());
    QVERIFY(!app_->formBusy());
    if (sessionSurvives(fault))
        QCOMPARE(e2e_keyring::storedSession(), stored);
    else
        QVERIFY(QTest::qWaitFor([] { return e2e_keyring::storedSession().isEmpty(); }, 3000));
    const QString answered = signInPageAnswers();
    QVERIFY2(answered.isEmpty(), qPrintable(answered));
}

// A failed load is silent: the workspace keeps every value it showed, stays usable, and the
// stored session stays.
void TestE2eFaults::runWorkspaceLoadCase(const CloudCall &call, CloudFault fault)
{
    const bool expiring = fault == CloudFault::ExpiredTokenRefreshFails;
    QVERIFY2(openWorkspace(expiring), qPrintable(describe()));
    const QMap<QString, QString> shownBefore = workspaceView();
    const int slowMs = 3000;
    QVERIFY(injectCloudFault(fault, call.path, {slowMs}));
    // Read once the fault is in place: before it, a refresh may still replace it.
    const QString stored = storedSessionOnceSettled(expiring);
    QVERIFY(!stored.isEmpty());
    const CallMarks before = marks(call);
    const int followersBefore = call.followedBy.isEmpty() ? 0 : e2e_cloud::logCount(call.followedBy);
    if (call.trigger == Trigger::Resume)
        emit app_->window()->viewController()->lifecycle()->resumed();
    else
        app_->click(item(QStringLiteral("nav-recordings")));

    const bool slow = fault == CloudFault::Slow;
    if (slow) {
        // Usable while the call is outstanding, and still showing what it showed.
        const QString answered = workspaceAnswers();
        QVERIFY2(answered.isEmpty(), qPrintable(answered));
        QCOMPARE(workspaceView(), shownBefore);
    }
    const QString made = waitForCall(call, before, fault, slowMs + 3000);
    QVERIFY2(made.isEmpty(), qPrintable(made));
    if (!expiring && !call.followedBy.isEmpty()) {
        QVERIFY2(QTest::qWaitFor([&] { return e2e_cloud::logCount(call.followedBy) > followersBefore; }, 3000),
                 qPrintable(call.followedBy + QStringLiteral(" did not follow")));
    }
    if (!slow) {
        // Usable once the call has failed.
        const QString answered = workspaceAnswers();
        QVERIFY2(answered.isEmpty(), qPrintable(answered));
    }
    const QString sight = checkSight(*app_, expectedSight(call, fault), 1500);
    QVERIFY2(sight.isEmpty(), qPrintable(sight));
    QVERIFY(workspace_->shown());
    if (answersAsNoSuccess(call, fault)) {
        // The call's own values show its fallback; nothing else moves.
        QCOMPARE(without(workspaceView(), call.fills), without(shownBefore, call.fills));
    } else {
        QCOMPARE(workspaceView(), shownBefore);
    }
    QCOMPARE(e2e_keyring::storedSession(), stored);
    if (expiring)
        return;
    // Nothing was lost: once the cloud answers again, the next reload shows it all as before.
    QVERIFY(clearCloudFaults());
    app_->click(item(QStringLiteral("nav-recordings")));
    QTRY_COMPARE_WITH_TIMEOUT(workspaceView(), shownBefore, 5000);
}

// A failed deletion names the failure, and the recording stays in the list and in the cloud.
void TestE2eFaults::runDeletionCase(const CloudCall &call, CloudFault fault)
{
    const bool expiring = fault == CloudFault::ExpiredTokenRefreshFails;
    QVERIFY2(openWorkspace(expiring), qPrintable(describe()));
    const QStringList titles = workspace_->recentTitles();
    const QString title = titles.first();
    QQuickItem *button = workspace_->deleteButtonOf(title);
    QVERIFY2(button, qPrintable(describe()));
    app_->click(button);
    QVERIFY(QTest::qWaitFor([this] { return !app_->dialogs().isEmpty(); }, 5000));
    // The lists share the deletion's function: they fail with it (silently), so that no list
    // of the refresh timer can take the fault meant for the deletion and let it through.
    const int slowMs = 3000;
    QVERIFY(injectCloudFault(fault, call.path, {slowMs, true}));
    const QString stored = storedSessionOnceSettled(expiring);
    app_->click(app_->dialogs().first().confirm);
    QVERIFY(QTest::qWaitFor([this] { return app_->dialogs().isEmpty(); }, 3000));
    if (fault == CloudFault::Slow) {
        // Usable while the deletion waits for its answer.
        const QString answered = workspaceAnswers();
        QVERIFY2(answered.isEmpty(), qPrintable(answered));
    }
    const QString sight = checkSight(*app_, expectedSight(call, fault), slowMs + 8000);
    QVERIFY2(sight.isEmpty(), qPrintable(sight));
    app_->click(app_->dialogs().first().confirm);
    QVERIFY(QTest::qWaitFor([this] { return app_->dialogs().isEmpty(); }, 3000));

    QVERIFY(workspace_->recentTitles().contains(title));
    QCOMPARE(e2e_keyring::storedSession(), stored);
    const QString answered = workspaceAnswers();
    QVERIFY2(answered.isEmpty(), qPrintable(answered));
    if (expiring)
        return;
    // Still in the cloud: the list the next reload reads keeps it.
    QVERIFY(clearCloudFaults());
    const QString listRoute = QStringLiteral("GET /rest/v1/cloud_recording_objects");
    const int listsBefore = e2e_cloud::logCount(listRoute);
    app_->click(item(QStringLiteral("nav-recordings")));
    QVERIFY(QTest::qWaitFor([&] { return e2e_cloud::logCount(listRoute) > listsBefore; }, 5000));
    QTest::qWait(500);
    QCOMPARE(workspace_->recentTitles(), titles);
}

// A section page whose list fails to load says nothing and shows what it holds (no rows on a
// page just opened); the sidebar keeps its counts, and the rows come once the cloud answers.
void TestE2eFaults::runSectionOpenCase(const CloudCall &call, CloudFault fault)
{
    const bool expiring = fault == CloudFault::ExpiredTokenRefreshFails;
    QVERIFY2(openWorkspace(expiring), qPrintable(describe()));
    app_->click(item(QStringLiteral("nav-recordings")));
    QVERIFY(app_->waitUntilDrawn(QStringLiteral("recentList"), 5000));
    const QMap<QString, QString> shownBefore = without(workspaceView(), listFields);
    const int slowMs = 3000;
    QVERIFY(injectCloudFault(fault, call.path, {slowMs}));
    const QString stored = storedSessionOnceSettled(expiring);
    const CallMarks before = marks(call);
    app_->click(item(call.page.entry));
    const auto rowsDrawn = [&] { return app_->visibleItem(call.page.tile) != nullptr; };

    const QString made = waitForCall(call, before, fault, slowMs + 3000);
    QVERIFY2(made.isEmpty(), qPrintable(made));
    const QString sight = checkSight(*app_, expectedSight(call, fault), 1500);
    QVERIFY2(sight.isEmpty(), qPrintable(sight));
    const QStringList fallback = answersAsNoSuccess(call, fault) ? call.fills : QStringList();
    QCOMPARE(without(workspaceView(), listFields + fallback), without(shownBefore, fallback));
    QCOMPARE(e2e_keyring::storedSession(), stored);
    if (fault == CloudFault::Slow) {
        // Late, but answered: the rows come.
        QVERIFY2(QTest::qWaitFor(rowsDrawn, 5000), qPrintable(describe()));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(workspace_->text(call.page.hint), call.page.emptyText, 3000);
        QVERIFY(!app_->visibleItem(call.page.tile));
    }
    const QString answered = workspaceAnswers();
    QVERIFY2(answered.isEmpty(), qPrintable(answered));
    if (expiring)
        return;
    // Nothing was lost: opened again with the cloud answering, the page shows its rows.
    QVERIFY(clearCloudFaults());
    app_->click(item(call.page.entry));
    QVERIFY2(QTest::qWaitFor(rowsDrawn, 5000), qPrintable(describe()));
    QTRY_COMPARE_WITH_TIMEOUT(without(workspaceView(), listFields), shownBefore, 5000);
    app_->click(item(QStringLiteral("nav-recordings")));
    QVERIFY(app_->waitUntilDrawn(QStringLiteral("recentList"), 5000));
}

// The detail pane of a recording whose AI result and audio address fail to load says nothing,
// stops loading (no endless wait), shows no result, and shows it once the cloud answers.
void TestE2eFaults::runSelectionCase(const CloudCall &call, CloudFault fault)
{
    const bool expiring = fault == CloudFault::ExpiredTokenRefreshFails;
    QVERIFY2(openWorkspace(expiring), qPrintable(describe()));
    app_->click(item(QStringLiteral("nav-recordings")));
    QVERIFY(app_->waitUntilDrawn(QStringLiteral("recentList"), 5000));
    // Two recordings with an AI result: the one chosen under the fault, and one to leave it for.
    QStringList withResult;
    for (const WorkspaceProbe::Row &row : workspace_->recentRows()) {
        if (row.subtitle.endsWith(QStringLiteral("AI 완료")) && !row.selected)
            withResult << row.title;
    }
    QVERIFY2(withResult.size() >= 2, qPrintable(describe()));
    const QString chosen = withResult.first();
    const QMap<QString, QString> shownBefore = without(workspaceView(), countFields);
    const int slowMs = 3000;
    QVERIFY(injectCloudFault(fault, call.path, {slowMs}));
    const QString stored = storedSessionOnceSettled(expiring);
    const CallMarks before = marks(call);
    QQuickItem *tile = workspace_->recentTitleItem(chosen);
    QVERIFY2(tile, qPrintable(describe()));
    app_->click(tile);
    QObject *detail = workspace_->detail();
    QVERIFY(detail);
    QTRY_COMPARE(detail->property("title").toString(), chosen);

    if (fault == CloudFault::Slow) {
        // Loading while the answer is late, and the list still answers clicks meanwhile.
        QVERIFY(detail->property("aiLoading").toBool());
        app_->click(workspace_->recentTitleItem(withResult.at(1)));
        QTRY_COMPARE(detail->property("title").toString(), withResult.at(1));
        app_->click(workspace_->recentTitleItem(chosen));
        QTRY_COMPARE(detail->property("title").toString(), chosen);
    }
    const QString made = waitForCall(call, before, fault, slowMs + 3000);
    QVERIFY2(made.isEmpty(), qPrintable(made));
    const QString sight = checkSight(*app_, expectedSight(call, fault), 1500);
    QVERIFY2(sight.isEmpty(), qPrintable(sight));
    detail = workspace_->detail();
    QVERIFY(detail);
    QTRY_VERIFY_WITH_TIMEOUT(!detail->property("aiLoading").toBool() && !detail->property("audioLoading").toBool(),
                             5000);
    QCOMPARE(detail->property("title").toString(), chosen);
    if (fault == CloudFault::Slow)
        QTRY_VERIFY_WITH_TIMEOUT(detail->property("hasTranscript").toBool(), slowMs + 3000);
    else
        QVERIFY(!detail->property("hasTranscript").toBool());
    QCOMPARE(without(workspaceView(), countFields), shownBefore);
    QCOMPARE(e2e_keyring::storedSession(), stored);
    if (fault != CloudFault::Slow) {
        const QString answered = workspaceAnswers();
        QVERIFY2(answered.isEmpty(), qPrintable(answered));
    }
    if (expiring)
        return;
    // Nothing was lost: chosen again with the cloud answering, the result shows.
    QVERIFY(clearCloudFaults());
    app_->click(workspace_->recentTitleItem(withResult.at(1)));
    QTRY_COMPARE(workspace_->detail()->property("title").toString(), withResult.at(1));
    app_->click(workspace_->recentTitleItem(chosen));
    QTRY_COMPARE(workspace_->detail()->property("title").toString(), chosen);
    QTRY_VERIFY_WITH_TIMEOUT(workspace_->detail()->property("hasTranscript").toBool(), 5000);
}

int main(int argc, char *argv[])
{
    useVirtualScreen();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CORVANTA AI"));
    TestE2eFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_faults.moc"
