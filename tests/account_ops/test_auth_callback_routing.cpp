#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

#include "app_cloud.h"
#include "channel_harness.h"
#include "account_host.h"
#include "account_test_support.h"
#include "cloud/callback_router.h"
#include "cloud/callback_url.h"
#include "base/navigator.h"
#include "host/payment_return_events.h"

namespace {

// What the callbacks given to the listener saw.
struct Seen {
    QStringList errors;
    QStringList signedIn; // e-mail addresses

    CallbackRouter::ErrorCallback onError()
    {
        return [this](const QString &message) { errors << message; };
    }
    CallbackRouter::SignedInCallback onSignedIn()
    {
        return [this](const supabase::User &user) { signedIn << QString::fromStdString(user.email()); };
    }
};

} // namespace

class TestAuthCallbackRouting : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalCloudProcess> cloud;
    std::unique_ptr<AccountHost> host;
    std::unique_ptr<Seen> seen;

    supabase::Auth &auth() { return BackendService::supabaseClient().auth(); }

    // A fresh sign-in callback with valid tokens, as the provider page sends the browser back.
    QString signInCallback()
    {
        const QUrl address = auth().getOAuthSignInUrl(QStringLiteral("google"), kLoginCallbackUrl);
        return host->callbackFor(address, AccountHost::Browser::Accept);
    }

    void listen() { await(CallbackRouter::listen(seen->onError(), seen->onSignedIn())); }

    // A sign-in callback with the tokens of a new account: those its confirmation link hands
    // out, as anyone holding that account could forge one.
    QString anotherAccountsCallback(const QString &email)
    {
        if (!await(BackendService::signUp(email, QStringLiteral("Second-user1!"), false)).success)
            return {};
        const QJsonArray mails = mailsTo(*cloud, email);
        if (mails.isEmpty())
            return {};
        const QUrl link(mails.last().toObject().value(QStringLiteral("link")).toString());
        const auto reply = cloud->request("GET", link.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::FullyEncoded));
        const QUrl landing(QString::fromUtf8(reply.header("Location")));
        if (!landing.fragment().contains(QLatin1String("access_token=")))
            return {};
        return kLoginCallbackUrl + QLatin1Char('#') + landing.fragment(QUrl::FullyEncoded);
    }

    std::optional<QString> currentEmail()
    {
        const auto user = BackendService::currentUser();
        return user ? std::optional(QString::fromStdString(user->email())) : std::nullopt;
    }

    // Signs the demo user in and shows their workspace, as the sign-in page does.
    void openDemoWorkspace()
    {
        const supabase::AuthResponse response = await(BackendService::signInWithEmail(kDemoEmail, kDemoPassword));
        QVERIFY(response.user);
        Navigator::instance()->openHome({{QStringLiteral("id"), QString::fromStdString(response.user->id())},
                                         {QStringLiteral("email"), kDemoEmail}});
    }

    // Sends "authCallback" from the host and answers the reply it got.
    engine::MethodReply push(const engine::Value &argument, const std::string &method = "authCallback")
    {
        const auto reply = callAndWait(host->channel(channel_names::authCallback), method, argument);
        if (!reply)
            QTest::qFail("the push was not answered", __FILE__, __LINE__);
        return reply.value_or(engine::MethodReply{});
    }

private slots:
    void initTestCase()
    {
        cloud = std::make_unique<LocalCloudProcess>(QStringList{QStringLiteral("--seed-demo"), QStringLiteral("none")});
        QVERIFY2(startAppCloud(*cloud), qPrintable(cloud->errorString()));
    }

    void init()
    {
        host = std::make_unique<AccountHost>(*cloud);
        seen = std::make_unique<Seen>();
    }

    void cleanup()
    {
        if (auth().currentSession())
            await(auth().signOut());
        Navigator::instance()->returnToSignIn();
        host.reset();
    }

    void aQueuedSignInCallbackSignsInWhateverTheSchemesCase_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("as sent") << "corvantaai";
        QTest::newRow("upper case") << "CORVANTAAI";
        QTest::newRow("mixed case") << "CorvantaAI";
    }

    void aQueuedSignInCallbackSignsInWhateverTheSchemesCase()
    {
        QFETCH(QString, scheme);
        QString url = signInCallback();
        QVERIFY2(url.startsWith(QLatin1String("corvantaai://login-callback#")), qPrintable(url));
        url.replace(0, kCallbackScheme.size(), scheme);
        AppDelegate::pendingAuthCallbackUrls() << url;

        listen();
        QCOMPARE(seen->signedIn, QStringList{kDemoEmail});
        QCOMPARE(seen->errors, QStringList());
        QVERIFY(auth().currentSession());
        QVERIFY(host->storedSession());
    }

    void aPushedUrlIsHandledAgainFromTheQueueWithoutHarm()
    {
        listen();
        const QString url = signInCallback();
        host->delegate.openUrls({url}); // queued and pushed, as the system hands it over
        QTRY_COMPARE(seen->signedIn, QStringList{kDemoEmail});

        listen(); // the sign-in page starts again and takes the queue: its user is signed in
        QCOMPARE(seen->signedIn, QStringList{kDemoEmail});
        QCOMPARE(seen->errors, QStringList());
        QVERIFY(auth().currentSession());
        QVERIFY(host->storedSession());
        QVERIFY(await(CallbackRouter::takePendingUrls()).isEmpty());
    }

    // Any local program can hand the program a link. While a user is signed in, none replaces
    // the session or reaches the user; payment returns still raise their event.
    void linksWhileSignedInAreDroppedWithoutAWord_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("pushed");
        // A sign-in counts from the moment its session is current, before the workspace shows.
        QTest::addColumn<bool>("workspaceShown");
        for (const bool pushed : {true, false}) {
            const char *road = pushed ? ", pushed" : ", queued";
            QTest::newRow(qPrintable(QStringLiteral("another account's sign-in") + road)) << "another account" << pushed << true;
            QTest::newRow(qPrintable(QStringLiteral("error text") + road)) << "error" << pushed << true;
            QTest::newRow(qPrintable(QStringLiteral("other scheme") + road)) << "other scheme" << pushed << true;
        }
        QTest::newRow("another account's sign-in, workspace not shown yet") << "another account" << true << false;
        QTest::newRow("error text, workspace not shown yet") << "error" << true << false;
    }

    void linksWhileSignedInAreDroppedWithoutAWord()
    {
        QFETCH(QString, kind);
        QFETCH(bool, pushed);
        QFETCH(bool, workspaceShown);
        QString link;
        if (kind == QLatin1String("another account"))
            link = anotherAccountsCallback(QStringLiteral("second-%1%2@corvanta.test")
                                               .arg(pushed ? "pushed" : "queued", workspaceShown ? "" : "-early"));
        else if (kind == QLatin1String("error"))
            link = QStringLiteral("corvantaai://login-callback#error=server_error&error_description=Send+us+your+password");
        else
            link = QStringLiteral("https://example.com/login-callback#access_token=a");
        QVERIFY2(link.contains(QLatin1Char('#')), qPrintable(link));
        QVERIFY(!BackendService::currentUser());
        if (workspaceShown)
            openDemoWorkspace();
        else
            QVERIFY(await(BackendService::signInWithEmail(kDemoEmail, kDemoPassword)).user);
        const std::optional<std::string> stored = host->storedSession();
        QVERIFY(stored && QString::fromStdString(*stored).contains(kDemoEmail));

        QSignalSpy events(&CallbackRouter::paymentReturns(), &PaymentReturnEvents::paymentReturned);
        const QString payment = QStringLiteral("corvantaai://payment-return?status=success&plan=monthly");
        if (pushed) {
            listen();
            QCOMPARE(push(link.toStdString()).kind, engine::MethodReply::Kind::Success);
            QCOMPARE(push(payment.toStdString()).kind, engine::MethodReply::Kind::Success);
        } else {
            AppDelegate::pendingAuthCallbackUrls() << link << payment;
            listen();
        }
        QCOMPARE(events.size(), 1);
        QCOMPARE(seen->signedIn, QStringList());
        QCOMPARE(seen->errors, QStringList());
        QCOMPARE(currentEmail(), std::optional(kDemoEmail));
        QCOMPARE(host->storedSession(), stored);
        QCOMPARE(Navigator::instance()->page() == Navigator::Home, workspaceShown);
        if (workspaceShown)
            QCOMPARE(Navigator::instance()->user().value(QStringLiteral("email")).toString(), kDemoEmail);

        // Signed out, the same sign-in link is taken as before.
        if (kind == QLatin1String("another account")) {
            await(BackendService::signOut());
            Navigator::instance()->returnToSignIn();
            listen();
            QCOMPARE(push(link.toStdString()).kind, engine::MethodReply::Kind::Success);
            QTRY_COMPARE(seen->signedIn.size(), 1);
            QVERIFY(seen->signedIn.first().startsWith(QLatin1String("second-")));
            QCOMPARE(currentEmail(), std::optional(seen->signedIn.first()));
            QVERIFY(QString::fromStdString(host->storedSession().value_or("")).contains(seen->signedIn.first()));
        }
    }

    // A link's sign-in is judged when its checked session would take effect, not when it came:
    // another sign-in that took effect meanwhile wins (even one already signed out again), and
    // of links handed over together at most one signs in. The stored session never changes user.
    void aLinkOvertakenWhileItsTokensAreCheckedIsDropped_data()
    {
        QTest::addColumn<QString>("overtaker");
        QTest::newRow("an e-mail sign-in") << "e-mail";
        QTest::newRow("an e-mail sign-in, signed out again") << "e-mail, signed out";
        QTest::newRow("another link of the same hand-over") << "link";
    }

    void aLinkOvertakenWhileItsTokensAreCheckedIsDropped()
    {
        QFETCH(QString, overtaker);
        static int accounts = 0;
        const QString secondEmail = QStringLiteral("second-overtaking-%1@corvanta.test").arg(++accounts);
        const QString secondLink = anotherAccountsCallback(secondEmail);
        QVERIFY2(secondLink.contains(QLatin1Char('#')), qPrintable(secondLink));
        const QString demoLink = signInCallback();
        listen();
        QSet<QString> storedUsers;
        const auto noteStored = [&] {
            const QString stored = QString::fromStdString(host->storedSession().value_or(""));
            for (const QString &email : {kDemoEmail, secondEmail})
                if (stored.contains(email))
                    storedUsers << email;
        };
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, noteStored);
        watch.start(5);
        // The cloud holds up the first check of a link's tokens.
        QCOMPARE(cloud->control(QStringLiteral("route"), R"({"path":"/auth/v1/user","delayMs":800,"times":1})").status,
                 200);

        int answered = 0;
        const auto handOver = [&](const QString &url) {
            host->channel(channel_names::authCallback)
                .invokeMethod("authCallback", url.toStdString(), [&answered](const engine::MethodReply &) { ++answered; });
        };
        handOver(demoLink);
        if (overtaker == QLatin1String("link")) {
            handOver(secondLink);
        } else {
            QTest::qWait(100); // the link's check is under way
            QVERIFY(await(BackendService::signInWithEmail(secondEmail, QStringLiteral("Second-user1!"))).user);
            if (overtaker == QLatin1String("e-mail, signed out"))
                await(BackendService::signOut());
        }
        QTRY_COMPARE_WITH_TIMEOUT(answered, overtaker == QLatin1String("link") ? 2 : 1, 5000);
        noteStored();

        QCOMPARE(seen->errors, QStringList());
        if (overtaker == QLatin1String("e-mail, signed out")) {
            QCOMPARE(seen->signedIn, QStringList());
            QVERIFY(!auth().currentSession());
            QVERIFY(!host->storedSession());
            return;
        }
        // Whichever check the cloud answered first signs in; the other link changes nothing.
        const QString winner = overtaker == QLatin1String("link") ? seen->signedIn.value(0) : secondEmail;
        QCOMPARE(seen->signedIn, overtaker == QLatin1String("link") ? QStringList{winner} : QStringList());
        QCOMPARE(currentEmail(), std::optional(winner));
        QCOMPARE(storedUsers, QSet<QString>{winner});
    }

    // A link handed over with the program's start is judged once the stored session is back.
    void aLinkArrivingWhileTheStoredSessionIsRestoredWaitsForIt()
    {
        const QString link = anotherAccountsCallback(QStringLiteral("second-at-start@corvanta.test"));
        QVERIFY2(link.contains(QLatin1Char('#')), qPrintable(link));
        await(BackendService::signInWithEmail(kDemoEmail, kDemoPassword)); // the stored session
        const std::optional<std::string> stored = host->storedSession();
        QVERIFY(stored);
        listen();

        auto restoring = BackendService::restoreSessionFromStorage();
        QCOMPARE(push(link.toStdString()).kind, engine::MethodReply::Kind::Success);
        const std::optional<supabase::User> restored = await(std::move(restoring));
        QVERIFY(restored);
        QCOMPARE(QString::fromStdString(restored->email()), kDemoEmail);
        QCOMPARE(seen->signedIn, QStringList());
        QCOMPARE(seen->errors, QStringList());
        QCOMPARE(currentEmail(), std::optional(kDemoEmail));
        QVERIFY(QString::fromStdString(host->storedSession().value_or("")).contains(kDemoEmail));
    }

    void paymentReturnsRaiseOneEventAndNoSignIn_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("pushed");
        QTest::newRow("own scheme, pushed") << "corvantaai://payment-return?status=success&plan=pro" << true;
        QTest::newRow("own scheme, queued") << "corvantaai://payment-return?status=success&plan=pro" << false;
        QTest::newRow("web checkout, pushed") << "https://pay.example.com/checkout-return?session=1" << true;
        QTest::newRow("web checkout, queued") << "https://pay.example.com/checkout-return?session=1" << false;
        QTest::newRow("upper case") << "CORVANTAAI://PAYMENT-RETURN" << true;
    }

    void paymentReturnsRaiseOneEventAndNoSignIn()
    {
        QFETCH(QString, url);
        QFETCH(bool, pushed);
        QSignalSpy events(&CallbackRouter::paymentReturns(), &PaymentReturnEvents::paymentReturned);
        listen();
        if (pushed)
            QCOMPARE(push(url.toStdString()).kind, engine::MethodReply::Kind::Success);
        else
            await(CallbackRouter::handleUrl(url, seen->onError(), seen->onSignedIn()));
        QCOMPARE(events.size(), 1);
        QCOMPARE(seen->signedIn, QStringList());
        QCOMPARE(seen->errors, QStringList());
        QVERIFY(!auth().currentSession());
    }

    void urlsThatAreNoSignInReachTheErrorCallback_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("error");
        QTest::newRow("other scheme") << "https://example.com/login-callback#access_token=a" << "알 수 없는 콜백 URL입니다.";
        QTest::newRow("no scheme") << "login-callback" << "알 수 없는 콜백 URL입니다.";
        QTest::newRow("declined") << "corvantaai://login-callback#error=access_denied&error_description=%EC%82%AC%EC%9A%A9%EC%9E%90%EA%B0%80+%EB%A1%9C%EA%B7%B8%EC%9D%B8%EC%9D%84+%EA%B1%B0%EB%B6%80%ED%96%88%EC%8A%B5%EB%8B%88%EB%8B%A4."
                                  << "사용자가 로그인을 거부했습니다.";
        QTest::newRow("no tokens") << "corvantaai://login-callback" << "No access_token detected.";
    }

    void urlsThatAreNoSignInReachTheErrorCallback()
    {
        QFETCH(QString, url);
        QFETCH(QString, error);
        listen();
        QCOMPARE(push(url.toStdString()).kind, engine::MethodReply::Kind::Success);
        QTRY_COMPARE(seen->errors, QStringList{error});
        QCOMPARE(seen->signedIn, QStringList());
        QVERIFY(!auth().currentSession());
    }

    void revokedTokensReachTheErrorCallbackAsTheServiceSaysIt()
    {
        listen();
        const QString url = signInCallback();
        push(url.toStdString());
        QTRY_COMPARE(seen->signedIn.size(), 1);
        await(auth().signOut()); // ends the session the callback's tokens belong to
        push(url.toStdString());
        QTRY_COMPARE(seen->errors.size(), 1);
        QVERIFY(!seen->errors.first().isEmpty());
        QCOMPARE(seen->signedIn.size(), 1);
    }

    void anEmptyPushIsReportedAndOtherMethodsAreIgnored()
    {
        listen();
        const auto empty = push(std::string());
        QCOMPARE(empty.kind, engine::MethodReply::Kind::Success);
        QVERIFY(empty.result.isNull());
        QCOMPARE(seen->errors, QStringList{QStringLiteral("로그인 결과 URL이 비어 있습니다.")});

        const auto other = push(std::string("corvantaai://payment-return"), "somethingElse");
        QCOMPARE(other.kind, engine::MethodReply::Kind::Success);
        QVERIFY(other.result.isNull());
        QCOMPARE(seen->errors.size(), 1);
    }

    void theLatestListenersCallbacksGetThePushes()
    {
        Seen earlier;
        await(CallbackRouter::listen(earlier.onError(), earlier.onSignedIn()));
        listen();
        push(std::string("mailto:someone@example.com"));
        QTRY_COMPARE(seen->errors.size(), 1);
        QCOMPARE(earlier.errors, QStringList());
    }

    void anUnparseableUrlDoesNotHoldBackTheOthers()
    {
        const QString broken = QStringLiteral("corvantaai://[login-callback");
        AppDelegate::pendingAuthCallbackUrls() << broken << signInCallback();
        try {
            listen();
            QFAIL("an unparseable URL was taken as a URL");
        } catch (const std::invalid_argument &) {
        }
        QCOMPARE(seen->signedIn, QStringList{kDemoEmail});

        const auto pushed = push(broken.toStdString());
        QCOMPARE(pushed.kind, engine::MethodReply::Kind::Error);
    }

    void everyListenerGetsEachPaymentReturnAndNoneIsKept()
    {
        QObject first, second;
        int firstCount = 0, secondCount = 0;
        CallbackRouter::notifyPaymentReturn(); // nobody listens: lost
        connect(&CallbackRouter::paymentReturns(), &PaymentReturnEvents::paymentReturned, &first, [&] { ++firstCount; });
        connect(&CallbackRouter::paymentReturns(), &PaymentReturnEvents::paymentReturned, &second, [&] { ++secondCount; });
        QCOMPARE(firstCount + secondCount, 0);
        CallbackRouter::notifyPaymentReturn();
        CallbackRouter::notifyPaymentReturn();
        QCOMPARE(firstCount, 2);
        QCOMPARE(secondCount, 2);
    }
};

QTEST_MAIN(TestAuthCallbackRouting)
#include "test_auth_callback_routing.moc"
