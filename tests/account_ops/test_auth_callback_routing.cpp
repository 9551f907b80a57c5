#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "app_cloud.h"
#include "channel_harness.h"
#include "account_host.h"
#include "account_test_support.h"
#include "callback_url.h"
#include "payment_return_events.h"

namespace {

// What the callbacks given to the listener saw.
struct Seen {
    QStringList errors;
    QStringList signedIn; // e-mail addresses

    BackendService::AuthErrorCallback onError()
    {
        return [this](const QString &message) { errors << message; };
    }
    BackendService::SignedInCallback onSignedIn()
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

    void listen() { await(BackendService::listenForAuthCallbacks(seen->onError(), seen->onSignedIn())); }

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

        listen(); // the sign-in page starts again and takes the queue
        QCOMPARE(seen->signedIn, QStringList({kDemoEmail, kDemoEmail}));
        QCOMPARE(seen->errors, QStringList());
        QVERIFY(auth().currentSession());
        QVERIFY(host->storedSession());
        QVERIFY(await(BackendService::takePendingAuthCallbackUrls()).isEmpty());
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
        QSignalSpy events(&BackendService::paymentReturns(), &PaymentReturnEvents::paymentReturned);
        listen();
        if (pushed)
            QCOMPARE(push(url.toStdString()).kind, engine::MethodReply::Kind::Success);
        else
            await(BackendService::handleCallbackUrl(url, seen->onError(), seen->onSignedIn()));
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
        await(BackendService::listenForAuthCallbacks(earlier.onError(), earlier.onSignedIn()));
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
        BackendService::notifyPaymentReturn(); // nobody listens: lost
        connect(&BackendService::paymentReturns(), &PaymentReturnEvents::paymentReturned, &first, [&] { ++firstCount; });
        connect(&BackendService::paymentReturns(), &PaymentReturnEvents::paymentReturned, &second, [&] { ++secondCount; });
        QCOMPARE(firstCount + secondCount, 0);
        BackendService::notifyPaymentReturn();
        BackendService::notifyPaymentReturn();
        QCOMPARE(firstCount, 2);
        QCOMPARE(secondCount, 2);
    }
};

QTEST_MAIN(TestAuthCallbackRouting)
#include "test_auth_callback_routing.moc"
