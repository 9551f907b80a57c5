// E-mail sign-in through the real window, channels, application library, keyring and local
// cloud: what the user types and clicks, what the page shows, and what stays in the keyring.
#include <chrono>
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include "await.h"
#include "cloud/backend_service.h"
#include "log_capture.h"
#include "signin_harness.h"
#include "supabase/client.h"

namespace {

const QString tokenRoute = QStringLiteral("POST /auth/v1/token");

// Set in the copy of this program that stands for the next launch of the application.
const char *const restartRole = "CORVANTA_E2E_RESTART";

// The next launch: the harness alone, reporting whether the home page opened by itself.
int runRestartedApplication()
{
    SignInHarness harness;
    QString error;
    if (!e2e_cloud::start(&error) || !harness.start(&error)) {
        std::printf("start-failed %s\n", qPrintable(error));
        return 2;
    }
    const bool home = harness.waitForHome(20000);
    std::printf("home-email=%s\n", qPrintable(harness.homeEmail()));
    std::printf("dialogs=%lld\n", static_cast<long long>(harness.dialogs().size()));
    if (home)
        harness.saveScreenshot(QStringLiteral("signin-home-restored.png"));
    std::fflush(stdout);
    return home ? 0 : 3;
}

} // namespace

class TestE2eEmailSignIn : public QObject {
    Q_OBJECT

    QTemporaryDir runtimeDir_;
    std::unique_ptr<SignInHarness> app_;
    // Every category is on (QT_LOGGING_RULES): no line may carry a secret the test used.
    std::unique_ptr<LogCapture> log_;
    QStringList secrets_{demoPassword, QStringLiteral("not-the-password"), QStringLiteral(CORVANTA_CLOUD_ANON_KEY)};

    // A fresh launch of the application (no stored session unless the test stored one).
    bool launch()
    {
        app_ = launchSignInPage(QStringLiteral("signInButton"));
        return app_ != nullptr;
    }

    QQuickItem *item(const char *objectName) const { return app_->visibleItem(QString::fromLatin1(objectName)); }

    void fillAndSubmit(const QString &email, const QString &password)
    {
        if (!email.isEmpty())
            app_->typeInto(item("emailField"), email);
        if (!password.isEmpty())
            app_->typeInto(item("passwordField"), password);
        app_->click(item("signInButton"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(runtimeDir_.isValid());
        log_ = std::make_unique<LogCapture>();
        // A runtime folder of its own: the single-instance socket lives there.
        qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toUtf8());
        QString error;
        QVERIFY2(e2e_cloud::start(&error), qPrintable(error));
    }

    void init()
    {
        e2e_keyring::clearSession();
        QVERIFY(e2e_cloud::control(QStringLiteral("/__control/reset"), {}));
    }

    void cleanup()
    {
        app_.reset();
        endClientSignIn();
        secrets_ << LogCapture::tokensIn(e2e_keyring::storedSession());
        e2e_keyring::clearSession();
        e2e_cloud::control(QStringLiteral("/__control/reset"), {});
        const QStringList leaked = LogCapture::leaked(log_->text(), secrets_);
        QVERIFY2(leaked.isEmpty(), qPrintable(QStringLiteral("secrets in the log: ") + LogCapture::redacted(leaked)));
    }

    void cleanupTestCase() { log_.reset(); }

    void emptyFieldsAreRefusedWithoutAnyRequest()
    {
        QVERIFY(launch());
        const int tokenCallsBefore = e2e_cloud::logCount(tokenRoute);
        QVERIFY(tokenCallsBefore >= 0);

        // Only blanks in the e-mail field count as empty too.
        fillAndSubmit(QStringLiteral("   "), demoPassword);
        QVERIFY(app_->waitForDialog(5000));
        auto dialogs = app_->dialogs();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0].title, QStringLiteral("로그인 정보를 확인해주세요"));
        QCOMPARE(dialogs[0].message, QStringLiteral("이메일과 비밀번호를 모두 입력해야 합니다."));
        QVERIFY(!app_->formBusy());
        QVERIFY(app_->saveScreenshot(QStringLiteral("signin-dialog-empty-fields.png")));

        // "확인" closes it, and the form is usable again.
        app_->click(dialogs[0].confirm);
        QVERIFY(QTest::qWaitFor([this] { return app_->dialogs().isEmpty(); }, 3000));
        QCOMPARE(item("signInButton")->property("text").toString(), QStringLiteral("로그인"));

        // Give a stray request time to reach the cloud's log before counting.
        QTest::qWait(500);
        QCOMPARE(e2e_cloud::logCount(tokenRoute), tokenCallsBefore);
        QVERIFY(app_->homeEmail().isEmpty());
    }

    void wrongPasswordShowsTheServersMessage()
    {
        QVERIFY(launch());
        const int tokenCallsBefore = e2e_cloud::logCount(tokenRoute);
        fillAndSubmit(demoEmail, QStringLiteral("not-the-password"));

        QVERIFY(app_->waitForDialog(15000));
        const auto dialogs = app_->dialogs();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0].title, QStringLiteral("로그인 실패"));
        // The auth service's own wording reaches the user unchanged.
        QCOMPARE(dialogs[0].message, QStringLiteral("Invalid login credentials"));
        QVERIFY(QTest::qWaitFor([this] { return !app_->formBusy(); }, 2000));
        QCOMPARE(e2e_cloud::logCount(tokenRoute), tokenCallsBefore + 1);
        QVERIFY(app_->homeEmail().isEmpty());
        QVERIFY(e2e_keyring::storedSession().isEmpty());
        // A failed sign-in leaves what was typed.
        QCOMPARE(item("emailField")->property("text").toString(), demoEmail);
        QCOMPARE(item("passwordField")->property("text").toString(), QStringLiteral("not-the-password"));
        QVERIFY(app_->saveScreenshot(QStringLiteral("signin-dialog-wrong-password.png")));
    }

    void demoUserSignsInAndTheNextLaunchIsSignedIn()
    {
        QVERIFY(launch());
        // Blanks around the e-mail are not sent: the server would refuse the address otherwise.
        fillAndSubmit(QStringLiteral("  ") + demoEmail + QStringLiteral(" "), demoPassword);
        QVERIFY2(app_->waitForHome(15000), "the home page did not open after signing in");
        QCOMPARE(app_->homeEmail(), demoEmail);
        QVERIFY(app_->dialogs().isEmpty());
        QVERIFY(app_->saveScreenshot(QStringLiteral("signin-home.png")));

        const QJsonObject stored = QJsonDocument::fromJson(e2e_keyring::storedSession().toUtf8()).object();
        QVERIFY2(!stored.isEmpty(), "no session in the keyring after signing in");
        QCOMPARE(stored.value(QStringLiteral("user")).toObject().value(QStringLiteral("email")).toString(), demoEmail);
        QVERIFY(!stored.value(QStringLiteral("access_token")).toString().isEmpty());
        QVERIFY(!stored.value(QStringLiteral("refresh_token")).toString().isEmpty());

        // The next launch is a new process: only the keyring carries the session over.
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
        // The next launch logged with every category on as well.
        QVERIFY(LogCapture::leaked(output, secrets_ + LogCapture::tokensIn(e2e_keyring::storedSession())).isEmpty());
        QVERIFY2(output.contains(QStringLiteral("home-email=") + demoEmail), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("dialogs=0")), qPrintable(output));
    }

    void silentServerShowsTheDelayTextAndFreesTheForm()
    {
        QVERIFY(launch());
        // The page's limit, shortened so as not to wait out its 35 s: long enough for the
        // checks of the busy form below.
        const int limitMs = 5000;
        QVERIFY(app_->setSignInTimeLimit(std::chrono::milliseconds(limitMs)));
        // The server holds the answer past the page's limit, then refuses, so that nothing
        // signs in behind the test's back.
        QVERIFY(e2e_cloud::control(QStringLiteral("/__control/route"),
                                   {{QStringLiteral("path"), QStringLiteral("/auth/v1/token")},
                                    {QStringLiteral("delayMs"), limitMs + 3000},
                                    {QStringLiteral("failStatus"), 503},
                                    {QStringLiteral("times"), 1}}));
        fillAndSubmit(demoEmail, demoPassword);
        QElapsedTimer waited;
        waited.start();
        QVERIFY2(QTest::qWaitFor([this] { return app_->formBusy(); }, 2000), qPrintable(app_->describe()));
        QCOMPARE(item("signInButton")->property("text").toString(), QStringLiteral("확인 중..."));
        QVERIFY(!item("signInButton")->isEnabled());
        QVERIFY(!item("googleButton")->isEnabled());
        QVERIFY(app_->saveScreenshot(QStringLiteral("signin-busy.png")));

        QVERIFY(app_->waitForDialog(limitMs + 10000));
        // Not earlier than the page's limit (its timer started with the click, before this one).
        QVERIFY2(waited.elapsed() >= limitMs - 100, qPrintable(QString::number(waited.elapsed())));
        const auto dialogs = app_->dialogs();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0].title, QStringLiteral("로그인 실패"));
        QCOMPARE(dialogs[0].message, QStringLiteral("로그인 응답이 지연되고 있습니다. 다시 시도해 주세요."));
        QVERIFY(!app_->formBusy());
        QCOMPARE(item("signInButton")->property("text").toString(), QStringLiteral("로그인"));
        QVERIFY(app_->saveScreenshot(QStringLiteral("signin-dialog-delayed.png")));

        // The late refusal changes nothing on the page.
        QTest::qWait(4000);
        QCOMPARE(app_->dialogs().size(), 1);
        QVERIFY(app_->homeEmail().isEmpty());
    }

    // The account is scheduled for deletion, and the cloud answers the sign-in only after the
    // page has reported it failed: the late answer signs nobody in, withdraws nothing and loads
    // nothing, and the session it made in the cloud is ended.
    void aSignInReportedAsFailedTakesNoEffectWhenItsAnswerComesLate()
    {
        const QString deletionAt = QDateTime::currentDateTimeUtc().addDays(30).toString(Qt::ISODate);
        QVERIFY(e2e_cloud::control(QStringLiteral("/__control/account-deletion"),
                                   {{QStringLiteral("email"), demoEmail}, {QStringLiteral("dataDeletionAt"), deletionAt}}));
        QVERIFY(launch());
        const int limitMs = 3000;
        QVERIFY(app_->setSignInTimeLimit(std::chrono::milliseconds(limitMs)));
        QVERIFY(e2e_cloud::control(QStringLiteral("/__control/route"),
                                   {{QStringLiteral("path"), QStringLiteral("/auth/v1/token")},
                                    {QStringLiteral("delayMs"), limitMs + 2000},
                                    {QStringLiteral("times"), 1}}));
        const QString withdrawal = QStringLiteral("POST /rest/v1/rpc/cancel_account_deletion");
        const QString logout = QStringLiteral("POST /auth/v1/logout");
        const QString profile = QStringLiteral("GET /rest/v1/user_profiles");
        const int tokensBefore = e2e_cloud::logCount(tokenRoute);
        const int withdrawalsBefore = e2e_cloud::logCount(withdrawal);
        const int logoutsBefore = e2e_cloud::logCount(logout);
        const int profilesBefore = e2e_cloud::logCount(profile);
        fillAndSubmit(demoEmail, demoPassword);

        QVERIFY(app_->waitForDialog(limitMs + 5000));
        QCOMPARE(app_->dialogs().first().title, QStringLiteral("로그인 실패"));
        QCOMPARE(app_->dialogs().first().message, QStringLiteral("로그인 응답이 지연되고 있습니다. 다시 시도해 주세요."));
        // The answer comes; what it would set off is done well within the wait after it.
        QVERIFY(QTest::qWaitFor([&] { return e2e_cloud::logCount(tokenRoute) == tokensBefore + 1; }, 10000));
        (void)QTest::qWaitFor([&] { return e2e_cloud::logCount(logout) == logoutsBefore + 1; }, 5000);
        QTest::qWait(1000);

        QVERIFY(e2e_keyring::storedSession().isEmpty());
        QVERIFY(!BackendService::currentUser());
        QVERIFY(app_->homeEmail().isEmpty());
        QCOMPARE(app_->dialogs().size(), 1);
        QCOMPARE(e2e_cloud::logCount(withdrawal), withdrawalsBefore);
        QCOMPARE(e2e_cloud::logCount(profile), profilesBefore);
        QCOMPARE(e2e_cloud::logCount(logout), logoutsBefore + 1);
        // Still scheduled, as a client of its own reads it.
        supabase::Client probe(e2e_cloud::baseUrl(), QStringLiteral(CORVANTA_CLOUD_ANON_KEY));
        secrets_ << LogCapture::tokensIn(QString::fromStdString(
            await(probe.auth().signInWithPassword(demoEmail, demoPassword)).session->toJson().dump()));
        const supabase::Json billing = await(probe.rpc(QStringLiteral("get_my_membership_billing_status")));
        QVERIFY2(billing["data"]["dataDeletionAt"].is_string(), billing.dump().c_str());
        QVERIFY(e2e_cloud::control(QStringLiteral("/__control/account-deletion"),
                                   {{QStringLiteral("email"), demoEmail}, {QStringLiteral("dataDeletionAt"), QJsonValue()}}));
    }

    void garbageStoredSessionLeavesTheFormIdleAndSilent()
    {
        QVERIFY(e2e_keyring::storeSession("{not a session"));
        QCOMPARE(e2e_keyring::storedSession(), QStringLiteral("{not a session"));
        QVERIFY(launch());
        // The unusable item is removed once the restore gave up.
        QVERIFY(QTest::qWaitFor([] { return e2e_keyring::storedSession().isEmpty(); }, 10000));
        QTest::qWait(500);
        QVERIFY(app_->dialogs().isEmpty());
        QVERIFY(app_->homeEmail().isEmpty());
        QVERIFY(!app_->formBusy());
        QVERIFY(item("signInButton")->isEnabled());
    }
};

int main(int argc, char *argv[])
{
    useVirtualScreen();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CORVANTA AI"));
    if (qEnvironmentVariableIsSet(restartRole))
        return runRestartedApplication();
    TestE2eEmailSignIn test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_email_signin.moc"
