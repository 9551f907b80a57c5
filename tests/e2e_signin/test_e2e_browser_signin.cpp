// Browser sign-in end to end. The desktop's opener is replaced by a script first on PATH
// (stand_in_xdg_open.sh) that plays the user's browser: it loads the local cloud's provider
// page, makes the user's choice, and starts corvanta-ai with the callback URL the way a desktop
// opens a URL of the program's scheme. That later launch hands the URL over to the running
// program under test.
#include <chrono>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include "app_delegate.h"
#include "log_capture.h"
#include "signin_harness.h"

class TestE2eBrowserSignIn : public QObject {
    Q_OBJECT

    QTemporaryDir runtimeDir_;
    QTemporaryDir binDir_;
    QString browserLog_;
    std::unique_ptr<SignInHarness> app_;
    // Every category is on (QT_LOGGING_RULES): no line may carry a secret the test used.
    std::unique_ptr<LogCapture> log_;
    QStringList secrets_{QStringLiteral(CORVANTA_CLOUD_ANON_KEY)};

    bool launch()
    {
        app_ = launchSignInPage(QStringLiteral("googleButton"));
        return app_ != nullptr;
    }

    QQuickItem *item(const char *objectName) const { return app_->visibleItem(QString::fromLatin1(objectName)); }

    static void choose(const char *choice) { qputenv("E2E_BROWSER_CHOICE", choice); }

    QStringList browserLog(const QString &prefix) const
    {
        QFile file(browserLog_);
        QStringList lines;
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(prefix))
                lines << line.mid(prefix.size());
        }
        return lines;
    }

    QString browserLogText() const
    {
        QFile file(browserLog_);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    bool waitForLaunchExit(int count, int limitMs) const
    {
        return QTest::qWaitFor([&] { return browserLog(QStringLiteral("launch-exit ")).size() >= count; }, limitMs);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(runtimeDir_.isValid() && binDir_.isValid());
        log_ = std::make_unique<LogCapture>();
        qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toUtf8());

        // The stand-in goes into a folder of its own, first on PATH, under the opener's name.
        const QString opener = binDir_.filePath(QStringLiteral("xdg-open"));
        QVERIFY(QFile::copy(QStringLiteral(E2E_STAND_IN_OPENER), opener));
        QVERIFY(QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", (binDir_.path() + QLatin1Char(':') + qEnvironmentVariable("PATH")).toUtf8());
        browserLog_ = binDir_.filePath(QStringLiteral("browser.log"));
        qputenv("E2E_BROWSER_LOG", browserLog_.toUtf8());
        qputenv("E2E_PROGRAM", (qEnvironmentVariable("CORVANTA_BUILD_DIR") + QStringLiteral("/bin/corvanta-ai")).toUtf8());

        QString error;
        QVERIFY2(e2e_cloud::start(&error), qPrintable(error));
    }

    void init()
    {
        QFile::remove(browserLog_);
        e2e_keyring::clearSession();
        AppDelegate::pendingAuthCallbackUrls().clear();
    }

    void cleanup()
    {
        app_.reset();
        endClientSignIn();
        // The tokens the browser brought back, and the stored session's.
        for (const QString &callback : browserLog(QStringLiteral("callback ")))
            secrets_ << LogCapture::tokensIn(callback);
        secrets_ << LogCapture::tokensIn(e2e_keyring::storedSession());
        e2e_keyring::clearSession();
        // The later launches' own lines are in the browser log, after what the browser did.
        QStringList launchOutput;
        for (const QString &line : browserLogText().split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1String("callback ")) && !line.startsWith(QLatin1String("opened ")))
                launchOutput << line;
        }
        const QStringList leaked = LogCapture::leaked(log_->text() + launchOutput.join(QLatin1Char('\n')), secrets_);
        QVERIFY2(leaked.isEmpty(), qPrintable(QStringLiteral("secrets in the log: ") + LogCapture::redacted(leaked)));
    }

    void cleanupTestCase() { log_.reset(); }

    void googleButtonSignsInThroughTheBrowser()
    {
        QVERIFY(launch());
        choose("accept");
        app_->click(item("googleButton"));
        QVERIFY2(app_->waitForHome(30000), qPrintable(browserLogText()));
        QCOMPARE(app_->homeEmail(), demoEmail);
        QVERIFY(app_->dialogs().isEmpty());
        QVERIFY(app_->saveScreenshot(QStringLiteral("signin-home-google.png")));

        // What the browser was asked to open: the provider's page, coming back to the program.
        const QStringList opened = browserLog(QStringLiteral("opened "));
        QCOMPARE(opened.size(), 1);
        const QUrl address(opened.first());
        QCOMPARE(address.toString(QUrl::RemoveQuery), e2e_cloud::baseUrl() + QStringLiteral("/auth/v1/authorize"));
        const QUrlQuery query(address);
        QCOMPARE(query.queryItemValue(QStringLiteral("provider")), QStringLiteral("google"));
        QCOMPARE(query.queryItemValue(QStringLiteral("redirect_to"), QUrl::FullyDecoded),
                 QStringLiteral("corvantaai://login-callback"));
        // The later launch handed its URL over and ended.
        QVERIFY(waitForLaunchExit(1, 10000));
        QCOMPARE(browserLog(QStringLiteral("launch-exit ")), QStringList{QStringLiteral("0")});
        // The URL ended the running session alone: it was neither queued nor pushed as well.
        QVERIFY(AppDelegate::pendingAuthCallbackUrls().isEmpty());

        const QJsonObject stored = QJsonDocument::fromJson(e2e_keyring::storedSession().toUtf8()).object();
        QVERIFY2(!stored.isEmpty(), "no session in the keyring after the browser sign-in");
        QCOMPARE(stored.value(QStringLiteral("user")).toObject().value(QStringLiteral("email")).toString(), demoEmail);
        QVERIFY(!stored.value(QStringLiteral("refresh_token")).toString().isEmpty());
        QVERIFY(QTest::qWaitFor([this] { return !app_->formBusy(); }, 2000));
    }

    void declinedSignInShowsTheProvidersMessage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("Google") << QStringLiteral("googleButton") << QStringLiteral("Google 로그인 실패");
        QTest::newRow("Apple") << QStringLiteral("appleButton") << QStringLiteral("Apple 로그인 실패");
    }

    // The local cloud's refusal says the user refused, without a word of cancelling: it is a
    // failure to show, unlike a cancellation.
    void declinedSignInShowsTheProvidersMessage()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QVERIFY(launch());
        choose("deny");
        app_->click(app_->visibleItem(button));
        QVERIFY2(app_->waitForDialog(30000), qPrintable(browserLogText()));
        const auto dialogs = app_->dialogs();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0].title, title);
        QCOMPARE(dialogs[0].message, QStringLiteral("사용자가 로그인을 거부했습니다."));
        QVERIFY(!app_->formBusy());
        QVERIFY(app_->homeEmail().isEmpty());
        QVERIFY(e2e_keyring::storedSession().isEmpty());
        QVERIFY(browserLog(QStringLiteral("callback ")).value(0).contains(QStringLiteral("error=access_denied")));
        if (button == QLatin1String("googleButton"))
            QVERIFY(app_->saveScreenshot(QStringLiteral("signin-dialog-google-declined.png")));
    }

    void cancelledInTheBrowserIsSilentAndCanBeRetried()
    {
        QVERIFY(launch());
        choose("cancel");
        app_->click(item("googleButton"));
        QVERIFY2(waitForLaunchExit(1, 20000), qPrintable(browserLogText()));
        QVERIFY(QTest::qWaitFor([this] { return !app_->formBusy(); }, 5000));
        QTest::qWait(1000);
        QVERIFY(app_->dialogs().isEmpty());
        QVERIFY(app_->homeEmail().isEmpty());
        QVERIFY(e2e_keyring::storedSession().isEmpty());

        // The service's guard was released: the next attempt runs and signs in.
        choose("accept");
        app_->click(item("googleButton"));
        QVERIFY2(app_->waitForHome(30000), qPrintable(browserLogText()));
        QCOMPARE(app_->homeEmail(), demoEmail);
        QCOMPARE(browserLog(QStringLiteral("opened ")).size(), 2);
        QVERIFY(app_->dialogs().isEmpty());
    }

    // Without a sign-in running, a URL of the program's scheme opened by the desktop is queued
    // and pushed to the page, which routes it itself.
    void callbackOpenedByTheDesktopSignsInOrReportsItsError()
    {
        QVERIFY(launch());
        const QString failed = QStringLiteral(
            "corvantaai://login-callback#error=server_error&error_code=unexpected_failure&error_description=Provider+unavailable");
        QProcess launchWithFailure;
        launchWithFailure.start(qEnvironmentVariable("E2E_PROGRAM"), {failed});
        QVERIFY(QTest::qWaitFor([&] { return launchWithFailure.state() == QProcess::NotRunning; }, 30000));
        QCOMPARE(launchWithFailure.exitCode(), 0);
        QVERIFY(app_->waitForDialog(10000));
        const auto dialogs = app_->dialogs();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0].title, QStringLiteral("로그인 확인 필요"));
        QCOMPARE(dialogs[0].message, QStringLiteral("Provider unavailable"));
        QVERIFY(app_->saveScreenshot(QStringLiteral("signin-dialog-callback-error.png")));
        QCOMPARE(AppDelegate::pendingAuthCallbackUrls(), QStringList{failed});
        app_->click(dialogs[0].confirm);
        QVERIFY(QTest::qWaitFor([this] { return app_->dialogs().isEmpty(); }, 3000));

        // The user signs in on the provider's page opened from elsewhere (not from this page).
        QProcess browser;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("E2E_BROWSER_CHOICE"), QStringLiteral("accept"));
        browser.setProcessEnvironment(environment);
        browser.start(binDir_.filePath(QStringLiteral("xdg-open")),
                      {e2e_cloud::baseUrl() + QStringLiteral("/auth/v1/authorize?provider=apple&redirect_to=corvantaai%3A%2F%2Flogin-callback")});
        QVERIFY(QTest::qWaitFor([&browser] { return browser.state() == QProcess::NotRunning; }, 30000));
        QVERIFY2(app_->waitForHome(15000), qPrintable(browserLogText()));
        QCOMPARE(app_->homeEmail(), demoEmail);
        QVERIFY(app_->dialogs().isEmpty());
        QVERIFY(!e2e_keyring::storedSession().isEmpty());
        QCOMPARE(AppDelegate::pendingAuthCallbackUrls().size(), 2);
    }

    void browserLeftOpenTimesOutAndALaterSignInTakesItsAnswer()
    {
        QVERIFY(launch());
        // The page's limit, shortened so as not to wait out its 35 s: long enough for the
        // checks of the busy form below.
        const int limitMs = 5000;
        QVERIFY(app_->setSignInTimeLimit(std::chrono::milliseconds(limitMs)));
        choose("hold");
        app_->click(item("googleButton"));
        QElapsedTimer waited;
        waited.start();
        QVERIFY(QTest::qWaitFor([this] { return browserLog(QStringLiteral("opened ")).size() == 1; }, 5000));
        // While the browser is out, nothing else can be started from the page.
        QVERIFY2(app_->formBusy(), qPrintable(app_->describe() + QLatin1Char('\n') + browserLogText()));
        QCOMPARE(item("signInButton")->property("text").toString(), QStringLiteral("확인 중..."));
        for (const char *name : {"signInButton", "googleButton", "appleButton", "passwordResetLink", "signUpLink"})
            QVERIFY2(!item(name)->isEnabled(), name);
        // The fields stay editable.
        QVERIFY(item("emailField")->isEnabled());
        QVERIFY(app_->saveScreenshot(QStringLiteral("signin-busy-browser.png")));

        QVERIFY(app_->waitForDialog(limitMs + 10000));
        // Not earlier than the page's limit (its timer started with the click, before this one).
        QVERIFY2(waited.elapsed() >= limitMs - 100, qPrintable(QString::number(waited.elapsed())));
        auto dialogs = app_->dialogs();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0].title, QStringLiteral("Google 로그인 실패"));
        QCOMPARE(dialogs[0].message, QStringLiteral("로그인 응답이 지연되고 있습니다. 다시 시도해 주세요."));
        QVERIFY(!app_->formBusy());
        QVERIFY(app_->saveScreenshot(QStringLiteral("signin-dialog-google-delayed.png")));
        app_->click(dialogs[0].confirm);
        QVERIFY(QTest::qWaitFor([this] { return app_->dialogs().isEmpty(); }, 3000));

        // The given-up attempt no longer holds the browser sign-in: a new click opens the
        // browser again at once. This attempt has the page's own limit, as the late answer
        // below must reach it while it runs.
        QVERIFY(app_->restoreSignInTimeLimit());
        choose("hold");
        app_->click(item("googleButton"));
        QVERIFY(QTest::qWaitFor([this] { return browserLog(QStringLiteral("opened ")).size() == 2; }, 5000));
        QVERIFY(app_->dialogs().isEmpty());
        QVERIFY(app_->formBusy());

        // The user finally picks the account in the first page, still open: its answer reaches
        // the sign-in that is running now, instead of the given-up one, and is not lost.
        QProcess lateBrowser;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("E2E_BROWSER_CHOICE"), QStringLiteral("accept"));
        lateBrowser.setProcessEnvironment(environment);
        lateBrowser.start(binDir_.filePath(QStringLiteral("xdg-open")), {browserLog(QStringLiteral("opened ")).first()});
        // The running program must keep serving its event loop to take the hand-over.
        QVERIFY(QTest::qWaitFor([&lateBrowser] { return lateBrowser.state() == QProcess::NotRunning; }, 30000));
        QVERIFY2(browserLog(QStringLiteral("launch-exit ")) == QStringList{QStringLiteral("0")}, qPrintable(browserLogText()));
        QVERIFY2(app_->waitForHome(30000), qPrintable(browserLogText()));
        QCOMPARE(app_->homeEmail(), demoEmail);
        QVERIFY(e2e_keyring::storedSession().contains(demoEmail));
    }
};

int main(int argc, char *argv[])
{
    useVirtualScreen();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CORVANTA AI"));
    TestE2eBrowserSignIn test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_browser_signin.moc"
