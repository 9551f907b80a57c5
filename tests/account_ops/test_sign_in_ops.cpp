#include <QTest>
#include <QUrlQuery>

#include <memory>

#include "app_cloud.h"
#include "account_host.h"
#include "account_test_support.h"
#include "failure_text.h"
#include "supabase/errors.h"

using supabase::AuthException;
using supabase::Json;

class TestSignInOps : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalCloudProcess> cloud;
    std::unique_ptr<AccountHost> host;
    int accounts = 0;

    supabase::Auth &auth() { return BackendService::supabaseClient().auth(); }

    QString freshEmail() { return QStringLiteral("user%1@corvanta.test").arg(++accounts); }

    Json billingStatus()
    {
        return await(BackendService::supabaseClient().rpc(QStringLiteral("get_my_membership_billing_status")));
    }

private slots:
    void initTestCase()
    {
        // A resend follows its sign-up at once here, sooner than the real service's pace allows.
        cloud = std::make_unique<LocalCloudProcess>(QStringList{QStringLiteral("--seed-demo"), QStringLiteral("none"),
                                                                QStringLiteral("--mail-interval"), QStringLiteral("0")});
        QVERIFY2(startAppCloud(*cloud), qPrintable(cloud->errorString()));
    }

    void init()
    {
        host = std::make_unique<AccountHost>(*cloud);
        cloud->control(QStringLiteral("reset"), "{}");
    }

    void cleanup()
    {
        if (auth().currentSession())
            await(auth().signOut());
        host.reset();
    }

    void emailSignInStoresTheSessionAndWithdrawsADeletionRequest()
    {
        const auto first = await(BackendService::signInWithEmail(kDemoEmail, kDemoPassword));
        QVERIFY(first.session && first.user);
        QVERIFY(Json::parse(host->storedSession().value_or("null"))["refresh_token"] == Json(*first.session->refreshToken));

        QVERIFY(await(BackendService::requestAccountDeletion()));
        QVERIFY(billingStatus()["data"]["dataDeletionAt"].is_string());

        const auto again = await(BackendService::signInWithEmail(kDemoEmail, kDemoPassword));
        QVERIFY(again.session);
        QVERIFY(billingStatus()["data"]["dataDeletionAt"].is_null());
    }

    void aFailedDeletionWithdrawalDoesNotFailTheSignIn()
    {
        QCOMPARE(cloud->control(QStringLiteral("route"),
                                R"({"path":"/rest/v1/rpc/cancel_account_deletion","failStatus":500,"times":1})")
                     .status,
                 200);
        const auto response = await(BackendService::signInWithEmail(kDemoEmail, kDemoPassword));
        QVERIFY(response.session);
        QVERIFY(loggedRequest(*cloud, "POST /rest/v1/rpc/cancel_account_deletion 500"));
        QVERIFY(host->storedSession());
    }

    // The sign-in page gives an attempt up once its limit passes and tells the user it failed.
    // An answer after that changes nothing, here or in the cloud; one that came before stands.
    void aSignInGivenUpTakesEffectOnlyIfItsAnswerCameFirst_data()
    {
        QTest::addColumn<bool>("answerFirst");
        QTest::newRow("given up before the answer") << false;
        QTest::newRow("given up after the answer") << true;
    }

    void aSignInGivenUpTakesEffectOnlyIfItsAnswerCameFirst()
    {
        QFETCH(bool, answerFirst);
        await(BackendService::signInWithEmail(kDemoEmail, kDemoPassword));
        QVERIFY(await(BackendService::requestAccountDeletion()));
        await(BackendService::signOut());
        const qsizetype logged = cloud->log().size();
        // The answer, or else the withdrawal that follows it, is slow.
        const QByteArray slowPath = answerFirst ? "/rest/v1/rpc/cancel_account_deletion" : "/auth/v1/token";
        QCOMPARE(cloud->control(QStringLiteral("route"), R"({"path":")" + slowPath + R"(","delayMs":600,"times":1})").status,
                 200);

        const auto attempt = std::make_shared<BackendService::SignInAttempt>();
        auto running = BackendService::signInWithEmail(kDemoEmail, kDemoPassword, attempt);
        if (answerFirst)
            QTRY_VERIFY(auth().currentSession());
        else
            QTest::qWait(200);
        const std::optional<supabase::User> signedIn = attempt->giveUp();
        const QString outcome = failureOf(std::move(running));
        const QByteArray calls = cloud->log().mid(logged);

        if (answerFirst) {
            QCOMPARE(outcome, QStringLiteral("no failure"));
            QVERIFY(signedIn);
            QCOMPARE(signedIn->email(), kDemoEmail.toStdString());
            QVERIFY(auth().currentSession());
            QVERIFY(host->storedSession());
            QVERIFY(billingStatus()["data"]["dataDeletionAt"].is_null());
            return;
        }
        QCOMPARE(outcome, QStringLiteral("로그인 응답이 늦어 취소했습니다. 다시 시도해주세요."));
        QVERIFY(!signedIn);
        QVERIFY(!auth().currentSession());
        QVERIFY(!host->storedSession());
        QVERIFY2(!calls.contains("cancel_account_deletion"), calls.constData());
        // The session the late answer made is ended in the cloud.
        QVERIFY2(calls.contains("POST /auth/v1/logout 204"), calls.constData());
        // Still scheduled for deletion: a sign-in outside the application withdraws nothing.
        await(auth().signInWithPassword(kDemoEmail, kDemoPassword));
        QVERIFY(billingStatus()["data"]["dataDeletionAt"].is_string());
        await(BackendService::supabaseClient().rpc(QStringLiteral("cancel_account_deletion")));
    }

    void aRefusedPasswordReachesTheCallerUnchanged()
    {
        try {
            await(BackendService::signInWithEmail(kDemoEmail, QStringLiteral("wrong-password")));
            QFAIL("a wrong password signed in");
        } catch (const AuthException &error) {
            QCOMPARE(error.statusCode(), std::optional<int>(400));
            QCOMPARE(error.code(), std::optional<std::string>("invalid_credentials"));
        }
        QVERIFY(!auth().currentSession());
        QVERIFY(!host->storedSession());
    }

    void signUpLeavesNoSessionAndMailsTheConfirmationLink()
    {
        await(BackendService::signInWithEmail(kDemoEmail, kDemoPassword));
        const QString email = freshEmail();
        const ActionResult result = await(BackendService::signUp(QStringLiteral("  ") + email + QStringLiteral(" "),
                                                                 QStringLiteral("Passw0rd!"), true));
        QCOMPARE(result, ActionResult::succeeded());
        QVERIFY(!auth().currentSession());

        const QJsonArray mails = mailsTo(*cloud, email);
        QCOMPARE(mails.size(), 1);
        const QUrlQuery link(QUrl(mails.first().toObject().value(QStringLiteral("link")).toString()));
        QCOMPARE(link.queryItemValue(QStringLiteral("redirect_to"), QUrl::FullyDecoded),
                 QStringLiteral(CORVANTA_SITE_URL "/functions/v1/confirm-email"));
    }

    void signUpRefusalsGiveTheirTexts_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("already registered") << kDemoEmail << "Passw0rd!" << "이미 가입된 이메일입니다.";
        QTest::newRow("weak password") << "weak@corvanta.test" << "short"
                                       << "비밀번호는 영문, 숫자, 특수문자를 포함해 8자 이상이어야 합니다.";
        QTest::newRow("malformed address") << "not-an-address" << "Passw0rd!" << "가입에 실패했습니다. 잠시 후 다시 시도해주세요.";
    }

    void signUpRefusalsGiveTheirTexts()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QCOMPARE(await(BackendService::signUp(email, password, false)), (ActionResult{false, message}));
    }

    void describeSignUpErrorReadsTheMessageIgnoringCase_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        const QString taken = QStringLiteral("이미 가입된 이메일입니다.");
        const QString weak = QStringLiteral("비밀번호는 영문, 숫자, 특수문자를 포함해 8자 이상이어야 합니다.");
        const QString other = QStringLiteral("가입에 실패했습니다. 잠시 후 다시 시도해주세요.");
        QTest::newRow("already") << "User ALREADY exists" << taken;
        QTest::newRow("registered wins over password") << "Password user Registered" << taken;
        QTest::newRow("password") << "PASSWORD too short" << weak;
        QTest::newRow("anything else") << "rate limit exceeded" << other;
        QTest::newRow("empty") << "" << other;
    }

    void describeSignUpErrorReadsTheMessageIgnoringCase()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(BackendService::describeSignUpError(message), text);
    }

    void resendMailsTheLinkAgainOrSaysItCouldNot()
    {
        const QString email = freshEmail();
        QVERIFY(await(BackendService::signUp(email, QStringLiteral("Passw0rd!"), false)).success);
        QCOMPARE(await(BackendService::resendSignupEmail(QStringLiteral(" ") + email)), ActionResult::succeeded());
        const QJsonArray mails = mailsTo(*cloud, email);
        QCOMPARE(mails.size(), 2);
        QVERIFY(mails.last().toObject().value(QStringLiteral("link")).toString().contains(QStringLiteral("redirect_to=")));

        QCOMPARE(await(BackendService::resendSignupEmail(QStringLiteral("not-an-address"))), ActionResult::resendFailed());
    }

    void emailAvailability_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("registered");
        QTest::newRow("registered, padded") << "  demo@corvanta.test " << "" << true;
        QTest::newRow("free") << "nobody@corvanta.test" << "" << false;
        QTest::newRow("server failure counts as free") << kDemoEmail << "500" << false;
    }

    void emailAvailability()
    {
        QFETCH(QString, email);
        QFETCH(QString, fault);
        QFETCH(bool, registered);
        if (!fault.isEmpty())
            cloud->control(QStringLiteral("route"),
                           R"({"path":"/rest/v1/rpc/check_email_registered","failStatus":)" + fault.toUtf8() + "}");
        QCOMPARE(await(BackendService::isEmailRegistered(email)), registered);
    }

    void passwordResetCodeRunsTheWholeExchange()
    {
        const QString email = freshEmail();
        QVERIFY(createConfirmedAccount(*cloud, email, QStringLiteral("Passw0rd!")));
        const Json address = email.toStdString();

        QCOMPARE(await(BackendService::invokePasswordResetCode({{"action", "request"}, {"email", address}})),
                 (ActionResult{true, QStringLiteral("인증번호를 이메일로 보냈습니다.")}));
        const QString code = mailsTo(*cloud, email).last().toObject().value(QStringLiteral("code")).toString();
        QCOMPARE(code.size(), 6);
        const std::string wrong = code == QLatin1String("000000") ? "111111" : "000000";

        QCOMPARE(await(BackendService::invokePasswordResetCode({{"action", "verify"}, {"email", address}, {"code", wrong}})),
                 (ActionResult{false, QStringLiteral("인증번호가 올바르지 않습니다.")}));
        QVERIFY(await(BackendService::invokePasswordResetCode(
                          {{"action", "verify"}, {"email", address}, {"code", code.toStdString()}}))
                    .success);
        QVERIFY(await(BackendService::invokePasswordResetCode({{"action", "reset"},
                                                               {"email", address},
                                                               {"code", code.toStdString()},
                                                               {"password", "N3w-secret"}}))
                    .success);
        QVERIFY(await(BackendService::signInWithEmail(email, QStringLiteral("N3w-secret"))).session);
    }

    void aPasswordResetReplyOutsideSuccessGivesTheNetworkText()
    {
        // The local cloud answers an unknown action with 400 and a JSON body with a message.
        const auto raw = cloud->request("POST", QStringLiteral("/functions/v1/password-reset-code"), R"({"action":"explode"})",
                                        {{"apikey", cloud->anonKey().toUtf8()},
                                         {"Authorization", "Bearer " + cloud->anonKey().toUtf8()},
                                         {"Content-Type", "application/json"}});
        QCOMPARE(raw.status, 400);
        QVERIFY(raw.body.contains("\"message\""));

        QCOMPARE(await(BackendService::invokePasswordResetCode({{"action", "explode"}})),
                 (ActionResult{false, QStringLiteral("네트워크 오류로 요청을 처리하지 못했습니다.")}));
    }

    void signOutForgetsTheSessionHereAndOnTheServer()
    {
        const auto response = await(BackendService::signInWithEmail(kDemoEmail, kDemoPassword));
        QVERIFY(host->storedSession());
        await(BackendService::signOut());
        QVERIFY(!auth().currentSession());
        QVERIFY(!host->storedSession());
        const auto user = cloud->request("GET", QStringLiteral("/auth/v1/user"), {},
                                         {{"apikey", cloud->anonKey().toUtf8()},
                                          {"Authorization", "Bearer " + QByteArray::fromStdString(response.session->accessToken)}});
        QCOMPARE(user.status, 403);
    }

    void deletionIsNotRequestedWithoutASession()
    {
        const qsizetype logged = cloud->log().size();
        QVERIFY(!await(BackendService::requestAccountDeletion()));
        QVERIFY(!cloud->log().mid(logged).contains("/rest/v1/rpc/request_account_deletion"));
    }
};

QTEST_MAIN(TestSignInOps)
#include "test_sign_in_ops.moc"
