#include <QTest>
#include <QUrlQuery>

#include <memory>

#include "app_cloud.h"
#include "account_host.h"
#include "account_test_support.h"
#include "engine/platform_exception.h"
#include "failure_text.h"
#include "supabase/errors.h"

using supabase::AuthException;

namespace {

const QString kInProgress = QStringLiteral("이미 로그인 진행 중입니다. 잠시 후 다시 시도해주세요.");

} // namespace

class TestBrowserSignIn : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalCloudProcess> cloud;
    std::unique_ptr<AccountHost> host;

    supabase::Auth &auth() { return BackendService::supabaseClient().auth(); }

private slots:
    void initTestCase()
    {
        cloud = std::make_unique<LocalCloudProcess>(QStringList{QStringLiteral("--seed-demo"), QStringLiteral("none")});
        QVERIFY2(startAppCloud(*cloud), qPrintable(cloud->errorString()));
    }

    void init() { host = std::make_unique<AccountHost>(*cloud); }

    void cleanup()
    {
        if (auth().currentSession())
            await(auth().signOut());
        host.reset();
    }

    void anAcceptedSignInAnswersTheUserAndStoresTheSession_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::newRow("apple") << "apple";
        QTest::newRow("google") << "google";
    }

    void anAcceptedSignInAnswersTheUserAndStoresTheSession()
    {
        QFETCH(QString, provider);
        BackendService service;
        const supabase::User user = await(provider == QLatin1String("apple") ? service.signInWithApple()
                                                                             : service.signInWithGoogle());
        QCOMPARE(QString::fromStdString(user.email()), kDemoEmail);
        QVERIFY(!service.oauthInProgress);

        QCOMPARE(host->opened.size(), 1);
        const QUrl address = host->opened.first();
        QCOMPARE(address.adjusted(QUrl::RemoveQuery).toString(), cloud->baseUrl() + QStringLiteral("/auth/v1/authorize"));
        const QUrlQuery query(address);
        QCOMPARE(query.queryItems(QUrl::FullyDecoded),
                 (QList<QPair<QString, QString>>{{"provider", provider}, {"redirect_to", "corvantaai://login-callback"}}));

        const auto session = auth().currentSession();
        QVERIFY(session);
        QCOMPARE(QString::fromStdString(session->user.id()), QString::fromStdString(user.id()));
        QVERIFY(host->storedSession() && host->storedSession()->find(session->accessToken) != std::string::npos);
        // The browser sign-in does not touch a pending deletion.
        QVERIFY(!loggedRequest(*cloud, "cancel_account_deletion"));
    }

    void aDeclinedSignInReachesTheCallerAsTheAuthText()
    {
        host->browser = AccountHost::Browser::Decline;
        BackendService service;
        QCOMPARE(failureOf(service.signInWithGoogle()), QStringLiteral("사용자가 로그인을 거부했습니다."));
        QVERIFY(!service.oauthInProgress);
        QVERIFY(!auth().currentSession());
        QVERIFY(!host->storedSession());
    }

    void aBrowserThatCannotOpenReachesTheCallerAsTheHostsError()
    {
        host->browser = AccountHost::Browser::CannotOpen;
        BackendService service;
        QCOMPARE(failureOf(service.signInWithApple()), QStringLiteral("auth_session_start_failed"));
        QVERIFY(!service.oauthInProgress);
    }

    void aSecondSignInOfTheSameInstanceIsRefusedWhileOneRuns()
    {
        host->browser = AccountHost::Browser::Stay;
        BackendService service;
        auto running = service.signInWithGoogle();
        QTRY_COMPARE(host->opened.size(), 1);
        QVERIFY(service.oauthInProgress);

        QCOMPARE(failureOf(service.signInWithApple()), kInProgress);
        QVERIFY(service.oauthInProgress);
        QCOMPARE(host->opened.size(), 1); // the refused call never reached the host

        // Another page's instance is not held back by this one's flag.
        BackendService other;
        QVERIFY(!other.oauthInProgress);

        host->decide(host->opened.first(), AccountHost::Browser::Accept);
        QCOMPARE(QString::fromStdString(await(std::move(running)).email()), kDemoEmail);
        QVERIFY(!service.oauthInProgress);

        host->browser = AccountHost::Browser::Accept;
        QCOMPARE(QString::fromStdString(await(service.signInWithApple()).email()), kDemoEmail);
    }

    // The page's limit passed while the callback's tokens were being checked: the page has
    // told the user the sign-in failed, so the session must not take effect.
    void aSignInGivenUpWhileItsTokensAreCheckedTakesNoEffect()
    {
        QCOMPARE(cloud->control(QStringLiteral("route"), R"({"path":"/auth/v1/user","delayMs":1000,"times":1})").status,
                 200);
        const qsizetype logged = cloud->log().size();
        host->browser = AccountHost::Browser::Stay;
        BackendService service;
        auto running = service.signInWithGoogle();
        QTRY_COMPARE(host->opened.size(), 1);
        host->decide(host->opened.first(), AccountHost::Browser::Accept);
        // The callback has come back; its check is held up by the cloud.
        QTest::qWait(300);
        QVERIFY(!auth().currentSession());
        QVERIFY(!service.abandonOAuth());
        QCOMPARE(failureOf(std::move(running)), QStringLiteral("로그인 응답이 늦어 취소했습니다. 다시 시도해주세요."));
        QVERIFY(!service.oauthInProgress);
        QVERIFY(!auth().currentSession());
        QVERIFY(!host->storedSession());
        const QByteArray calls = cloud->log().mid(logged);
        QVERIFY2(calls.contains("GET /auth/v1/user 200"), calls.constData());
        QVERIFY2(calls.contains("POST /auth/v1/logout 204"), calls.constData());
    }

    void theInstanceMayGoAwayWhileTheBrowserIsOpen()
    {
        host->browser = AccountHost::Browser::Stay;
        auto service = std::make_unique<BackendService>();
        auto running = service->signInWithGoogle();
        QTRY_COMPARE(host->opened.size(), 1);
        service.reset();
        host->decide(host->opened.first(), AccountHost::Browser::Accept);
        QCOMPARE(QString::fromStdString(await(std::move(running)).email()), kDemoEmail);
    }
};

QTEST_MAIN(TestBrowserSignIn)
#include "test_browser_sign_in.moc"
