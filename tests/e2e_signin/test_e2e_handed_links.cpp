// Links handed to the running program by other programs, end to end: a later launch of the real
// corvanta-ai carries them over to the window, channels and application library in this
// process, with the keyring and the suite's local cloud. Any local program (or
// a web page the user lets open a link) can do this, so what such a link may do is limited.
#include <algorithm>
#include <memory>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include "account_cloud.h"
#include "app_delegate.h"
#include "base/navigator.h"
#include "cloud/backend_service.h"
#include "log_capture.h"
#include "signin_harness.h"

namespace {

const QString otherPassword = QStringLiteral("Other-user1!");
const QString droppedLine = QStringLiteral("a link handed to the program while a user is signed in was dropped");
const QString overtakenLine = QStringLiteral("a sign-in link was dropped: another sign-in took effect while it was checked");
const QString linkSignInLine = QStringLiteral("signed in from a callback URL");
const QString overtakenSignInLine = QStringLiteral("another sign-in took effect while this one ran: its session is ended");

// A sign-in callback carrying the tokens of that session answer, as the provider page sends it.
QString signInLink(const QByteArray &sessionAnswer)
{
    const QJsonObject session = QJsonDocument::fromJson(sessionAnswer).object();
    return QStringLiteral("corvantaai://login-callback#access_token=%1&refresh_token=%2&expires_in=3600&token_type=bearer")
        .arg(session.value(QStringLiteral("access_token")).toString(),
             session.value(QStringLiteral("refresh_token")).toString());
}

QString storedEmail()
{
    const QJsonObject stored = QJsonDocument::fromJson(e2e_keyring::storedSession().toUtf8()).object();
    return stored.value(QStringLiteral("user")).toObject().value(QStringLiteral("email")).toString();
}

} // namespace

class TestE2eHandedLinks : public QObject {
    Q_OBJECT

    QTemporaryDir runtimeDir_;
    std::unique_ptr<SignInHarness> app_;
    // Every category is on (QT_LOGGING_RULES): no line may carry a secret the test used.
    std::unique_ptr<LogCapture> log_;
    QStringList secrets_{demoPassword, otherPassword, QStringLiteral(CORVANTA_CLOUD_ANON_KEY)};
    QString otherEmail_;
    QString thirdEmail_;
    // The users a workspace was opened for, in order, since the test began.
    QStringList homes_;

    bool launch(const char *drawnItem = "signInButton")
    {
        app_ = launchSignInPage(QString::fromLatin1(drawnItem));
        return app_ != nullptr;
    }

    QString text(const char *objectName) const
    {
        QQuickItem *item = app_->visibleItem(QString::fromLatin1(objectName));
        return item ? item->property("text").toString() : QString();
    }

    // A fresh session of the other account, as the link someone forges would carry.
    QString otherAccountsLink() { return linkOf(otherEmail_, otherPassword); }

    // A sign-in link with a fresh session of that account.
    QString linkOf(const QString &email, const QString &password)
    {
        const QByteArray answer = e2e_cloud::passwordSession(email, password);
        secrets_ << LogCapture::tokensIn(QString::fromUtf8(answer));
        return signInLink(answer);
    }

    // The cloud answers the next request to that path that late.
    static bool delayNext(const QString &path, int delayMs)
    {
        return e2e_cloud::control(QStringLiteral("/__control/route"), {{QStringLiteral("path"), path},
                                                                       {QStringLiteral("delayMs"), delayMs},
                                                                       {QStringLiteral("times"), 1}});
    }

    // The cloud answers the next check of a link's tokens that late.
    static bool delayNextTokenCheck(int delayMs) { return delayNext(QStringLiteral("/auth/v1/user"), delayMs); }

    int logged(const QString &line) const { return log_->text().count(line); }

    // Starts corvanta-ai again with these links, as a browser or any program may; it hands them
    // over to the running program. Its exit status.
    int handOver(const QStringList &links) const
    {
        QProcess later;
        later.setProcessChannelMode(QProcess::ForwardedChannels);
        later.start(qEnvironmentVariable("CORVANTA_BUILD_DIR") + QStringLiteral("/bin/corvanta-ai"), links);
        // This process serves the hand-over: keep its event loop turning.
        if (!QTest::qWaitFor([&later] { return later.state() == QProcess::NotRunning; }, 30000))
            return -1;
        return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -2;
    }

    int droppedCount() const { return log_->text().count(droppedLine); }

private slots:
    void initTestCase()
    {
        QVERIFY(runtimeDir_.isValid());
        log_ = std::make_unique<LogCapture>();
        // A runtime folder of its own: the single-instance socket lives there.
        qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toUtf8());
        QString error;
        QVERIFY2(e2e_cloud::start(&error), qPrintable(error));
        otherEmail_ = account_cloud::freshEmail(QStringLiteral("other"));
        QVERIFY(account_cloud::createConfirmedAccount(otherEmail_, otherPassword));
        thirdEmail_ = account_cloud::freshEmail(QStringLiteral("third"));
        QVERIFY(account_cloud::createConfirmedAccount(thirdEmail_, otherPassword));
    }

    void init()
    {
        e2e_keyring::clearSession();
        AppDelegate::pendingAuthCallbackUrls().clear();
        QVERIFY(e2e_cloud::control(QStringLiteral("/__control/reset"), {}));
        homes_.clear();
        connect(Navigator::instance(), &Navigator::pageChanged, this, [this] {
            if (Navigator::instance()->page() == Navigator::Home)
                homes_ << Navigator::instance()->user().value(QStringLiteral("email")).toString();
        });
    }

    void cleanup()
    {
        disconnect(Navigator::instance(), &Navigator::pageChanged, this, nullptr);
        app_.reset();
        endClientSignIn();
        secrets_ << LogCapture::tokensIn(e2e_keyring::storedSession());
        e2e_keyring::clearSession();
        const QStringList leaked = LogCapture::leaked(log_->text(), secrets_);
        QVERIFY2(leaked.isEmpty(), qPrintable(QStringLiteral("secrets in the log: ") + LogCapture::redacted(leaked)));
    }

    void cleanupTestCase() { log_.reset(); }

    // User A works in the workspace; someone hands the program B's sign-in link and a link with
    // a text of their own. A stays signed in, stored and shown, and no dialog appears.
    void linksForgedWhileSignedInChangeNothing()
    {
        const QByteArray demoSession = e2e_cloud::passwordSession(demoEmail, demoPassword);
        secrets_ << LogCapture::tokensIn(QString::fromUtf8(demoSession));
        QVERIFY(e2e_keyring::storeSession(demoSession));
        QVERIFY(launch());
        QVERIFY2(app_->waitForHome(20000), qPrintable(app_->describe()));
        QCOMPARE(app_->homeEmail(), demoEmail);
        QVERIFY(QTest::qWaitFor([this] { return !text("profileName").isEmpty(); }, 10000));
        const QString shownName = text("profileName");
        const QString stored = e2e_keyring::storedSession();
        QCOMPARE(storedEmail(), demoEmail);

        const int droppedBefore = droppedCount();
        const QString forged = otherAccountsLink();
        QCOMPARE(handOver({forged, QStringLiteral("corvantaai://login-callback#error=server_error&error_description="
                                                  "%EA%B3%84%EC%A0%95%EC%9D%B4+%EC%A0%95%EC%A7%80%EB%90%98%EC%97%88%EC%8A%B5%EB%8B%88%EB%8B%A4.")}),
                 0);
        // Both are dropped; what a forged link did would be done well within this time.
        (void)QTest::qWaitFor([&] { return droppedCount() == droppedBefore + 2; }, 10000);
        QTest::qWait(500);

        QCOMPARE(app_->homeEmail(), demoEmail);
        QCOMPARE(text("profileName"), shownName);
        QVERIFY2(app_->dialogs().isEmpty(), qPrintable(app_->describe()));
        QCOMPARE(BackendService::currentUser()->email(), demoEmail.toStdString());
        QCOMPARE(e2e_keyring::storedSession(), stored);
        QCOMPARE(droppedCount(), droppedBefore + 2);
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-handed-links-signed-in.png")));
    }

    // The forged link handed over with the program's start (a web page opening it while the
    // program is closed) is judged once the stored session of A is back.
    void aLinkForgedAtStartWaitsForTheStoredSession()
    {
        const QByteArray demoSession = e2e_cloud::passwordSession(demoEmail, demoPassword);
        secrets_ << LogCapture::tokensIn(QString::fromUtf8(demoSession));
        QVERIFY(e2e_keyring::storeSession(demoSession));
        const int droppedBefore = droppedCount();
        // As main() queues the links of its own command line before the window exists.
        AppDelegate::pendingAuthCallbackUrls() << otherAccountsLink();
        QVERIFY(launch());
        QVERIFY2(app_->waitForHome(20000), qPrintable(app_->describe()));
        (void)QTest::qWaitFor([&] { return droppedCount() == droppedBefore + 1; }, 10000);
        QTest::qWait(500);
        QCOMPARE(app_->homeEmail(), demoEmail);
        QCOMPARE(BackendService::currentUser()->email(), demoEmail.toStdString());
        QCOMPARE(storedEmail(), demoEmail);
        QCOMPARE(droppedCount(), droppedBefore + 1);
    }

    // Nobody signed in: the same link signs its account in, as browser sign-ins arrive.
    void theSameLinkWhileSignedOutSignsIn()
    {
        QVERIFY(launch());
        QCOMPARE(handOver({otherAccountsLink()}), 0);
        QVERIFY2(app_->waitForHome(20000), qPrintable(app_->describe()));
        QCOMPARE(app_->homeEmail(), otherEmail_);
        QCOMPARE(storedEmail(), otherEmail_);
        QVERIFY(app_->dialogs().isEmpty());
    }

    // Signed out, B's sign-in link is handed over and the user signs in by e-mail right after,
    // while the cloud is slow to check B's tokens: the user's workspace stays, and so does what
    // the keyring holds.
    void aLinkCheckedWhileTheUserSignsInByEmailChangesNothing()
    {
        QVERIFY(launch());
        const int overtakenBefore = logged(overtakenLine);
        QVERIFY(delayNextTokenCheck(1500));
        QCOMPARE(handOver({otherAccountsLink()}), 0);
        QVERIFY(signInAsDemo(*app_));
        // B's check ends meanwhile; what it would have done is done well within this time.
        (void)QTest::qWaitFor([&] { return logged(overtakenLine) > overtakenBefore; }, 5000);
        QTest::qWait(500);

        QCOMPARE(homes_, QStringList{demoEmail});
        QCOMPARE(app_->homeEmail(), demoEmail);
        QCOMPARE(BackendService::currentUser()->email(), demoEmail.toStdString());
        QCOMPARE(storedEmail(), demoEmail);
        QVERIFY2(app_->dialogs().isEmpty(), qPrintable(app_->describe()));
        QCOMPARE(logged(overtakenLine), overtakenBefore + 1);
    }

    // The other order: the user presses the sign-in button and the cloud is slow to answer; a
    // link handed over meanwhile signs B in. The e-mail sign-in's late answer changes nothing,
    // shows nothing, and its session is ended.
    void anEmailSignInOvertakenByALinkChangesNothing()
    {
        QVERIFY(launch());
        const QString link = otherAccountsLink();
        const int overtakenBefore = logged(overtakenSignInLine);
        QVERIFY(delayNext(QStringLiteral("/auth/v1/token"), 2000));
        QVERIFY(enterDemoCredentials(*app_));
        app_->click(app_->visibleItem(QStringLiteral("signInButton")));
        QCOMPARE(handOver({link}), 0);
        QVERIFY2(app_->waitForHome(20000), qPrintable(app_->describe()));
        QVERIFY(QTest::qWaitFor([&] { return logged(overtakenSignInLine) > overtakenBefore; }, 8000));
        QTest::qWait(500);

        QCOMPARE(homes_, QStringList{otherEmail_});
        QCOMPARE(app_->homeEmail(), otherEmail_);
        QCOMPARE(QString::fromStdString(BackendService::currentUser()->email()), otherEmail_);
        QCOMPARE(storedEmail(), otherEmail_);
        QVERIFY2(app_->dialogs().isEmpty(), qPrintable(app_->describe()));
    }

    // Signed out, one hand-over carries sign-in links of several users, and the cloud is slow to
    // check the first: one of them signs in, and no other replaces it.
    void ofOneHandOverAtMostOneLinkSignsIn_data()
    {
        QTest::addColumn<QStringList>("users"); // "demo", "other", "third", one per link
        QTest::newRow("two users") << QStringList{"demo", "other"};
        QTest::newRow("eight links of three users")
            << QStringList{"demo", "other", "third", "demo", "other", "third", "other", "demo"};
    }

    void ofOneHandOverAtMostOneLinkSignsIn()
    {
        QFETCH(QStringList, users);
        QStringList links;
        for (const QString &user : users) {
            if (user == QLatin1String("demo"))
                links << linkOf(demoEmail, demoPassword);
            else
                links << linkOf(user == QLatin1String("other") ? otherEmail_ : thirdEmail_, otherPassword);
        }
        QVERIFY(launch());
        const int signInsBefore = logged(linkSignInLine);
        const auto droppedSoFar = [this] { return logged(overtakenLine) + logged(droppedLine); };
        const int droppedBefore = droppedSoFar();
        QVERIFY(delayNextTokenCheck(2000));
        QCOMPARE(handOver(links), 0);
        QVERIFY2(app_->waitForHome(20000), qPrintable(app_->describe()));
        // Every other link is dropped, the held-up one last.
        (void)QTest::qWaitFor([&] { return droppedSoFar() == droppedBefore + users.size() - 1; }, 8000);
        QTest::qWait(500);

        QCOMPARE(logged(linkSignInLine), signInsBefore + 1);
        QCOMPARE(droppedSoFar(), droppedBefore + users.size() - 1);
        QCOMPARE(homes_.size(), 1);
        QCOMPARE(app_->homeEmail(), homes_.first());
        QCOMPARE(QString::fromStdString(BackendService::currentUser()->email()), homes_.first());
        QCOMPARE(storedEmail(), homes_.first());
        QVERIFY2(app_->dialogs().isEmpty(), qPrintable(app_->describe()));
    }

    // A link's failure shows its dialog while nobody is signed in; once a link of the same
    // hand-over signs in, the dialog goes, and so does one opened again after an earlier closed.
    void anErrorLinksDialogClosesOnceALinkSignsIn()
    {
        QVERIFY(launch());
        const QString errorLink =
            QStringLiteral("corvantaai://login-callback#error=server_error&error_description=Provider+failure");
        QCOMPARE(handOver({errorLink}), 0);
        QVERIFY2(app_->waitForDialog(10000), qPrintable(app_->describe()));
        app_->click(app_->dialogs().first().confirm);
        QVERIFY(QTest::qWaitFor([this] { return app_->dialogs().isEmpty(); }, 3000));

        QVERIFY(delayNextTokenCheck(1500));
        QCOMPARE(handOver({otherAccountsLink(), errorLink}), 0);
        QVERIFY2(app_->waitForDialog(10000), qPrintable(app_->describe()));
        QCOMPARE(app_->dialogs().first().title, QStringLiteral("로그인 확인 필요"));
        QVERIFY(app_->homeEmail().isEmpty());

        QVERIFY2(app_->waitForHome(20000), qPrintable(app_->describe()));
        QCOMPARE(app_->homeEmail(), otherEmail_);
        QVERIFY2(QTest::qWaitFor([this] { return app_->dialogs().isEmpty(); }, 3000), qPrintable(app_->describe()));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-handed-links-error-closed-by-sign-in.png")));
        QVERIFY2(!log_->text().contains(QLatin1String("TypeError")), qPrintable(log_->text().right(2000)));
    }

    // Fifty error links in one hand-over: one dialog, saying the latest text, closed by one click.
    void aFloodOfErrorLinksGivesOneDialogThatOneClickCloses()
    {
        QVERIFY(launch());
        QStringList flood;
        for (int i = 1; i <= 50; ++i)
            flood << QStringLiteral("corvantaai://login-callback#error=server_error&error_description=Provider+failure+%1").arg(i);
        QCOMPARE(handOver(flood), 0);
        QVERIFY2(app_->waitForDialog(10000), qPrintable(app_->describe()));
        const auto saysTheLatest = [this] {
            const auto open = app_->dialogs();
            return std::any_of(open.begin(), open.end(), [](const SignInHarness::Dialog &dialog) {
                return dialog.message == QLatin1String("Provider failure 50");
            });
        };
        QVERIFY2(QTest::qWaitFor(saysTheLatest, 10000), qPrintable(app_->describe()));
        QTest::qWait(1000);
        const auto dialogs = app_->dialogs();
        QVERIFY2(dialogs.size() == 1, qPrintable(app_->describe()));
        QCOMPARE(dialogs[0].title, QStringLiteral("로그인 확인 필요"));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-handed-links-error-flood.png")));

        app_->click(dialogs[0].confirm);
        QVERIFY(QTest::qWaitFor([this] { return app_->dialogs().isEmpty(); }, 3000));
        QTest::qWait(1000);
        QVERIFY2(app_->dialogs().isEmpty(), qPrintable(app_->describe()));
        QVERIFY(app_->homeEmail().isEmpty());

        // The next failure opens the dialog again, with its own text, cut to the dialog's size.
        QCOMPARE(handOver({QStringLiteral("corvantaai://login-callback#error=server_error&error_description=")
                           + QStringLiteral("x").repeated(5000)}),
                 0);
        QVERIFY(app_->waitForDialog(10000));
        QCOMPARE(app_->dialogs().size(), 1);
        QCOMPARE(app_->dialogs()[0].message, QStringLiteral("x").repeated(200) + QChar(0x2026));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-handed-links-long-error.png")));
        // The log keeps the text as the dialog shows it, not the sender's whole text.
        QVERIFY(log_->text().contains(QStringLiteral("x").repeated(200)));
        QVERIFY(!log_->text().contains(QStringLiteral("x").repeated(201)));
    }
};

int main(int argc, char *argv[])
{
    useVirtualScreen();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CORVANTA AI"));
    TestE2eHandedLinks test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_handed_links.moc"
