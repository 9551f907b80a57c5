// Sign-up with mailed confirmation, password reset codes, browser sign-in, account
// deletion, the profile row and picture storage.

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include "cloud_test_util.h"

namespace {

QUrlQuery fragmentOf(const QByteArray &location)
{
    return QUrlQuery(QString::fromUtf8(location.mid(location.indexOf('#') + 1)));
}

} // namespace

class TestLocalCloudAccount : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(cloud.start(), qPrintable(cloud.errorString()));
    }

    void signUpNeedsTheMailedConfirmation()
    {
        const QString confirmPage = cloud.baseUrl() + "/site/functions/v1/confirm-email";
        const auto created = signUp("Fresh.User@corvanta.test", "fresh-pass1!", confirmPage,
                                    {{"marketing_opt_in", true}});
        QCOMPARE(created.status, 200);
        const Json user = bodyJson(created);
        JCOMPARE(user["email"], "fresh.user@corvanta.test");
        QVERIFY(user["email_confirmed_at"].is_null());
        JCOMPARE(user["user_metadata"]["marketing_opt_in"], true);
        QVERIFY(user["confirmation_sent_at"].is_string());

        const auto early = passwordGrant(cloud, "fresh.user@corvanta.test", "fresh-pass1!");
        QCOMPARE(early.status, 400);
        JCOMPARE(bodyJson(early), Json({{"code", 400}, {"error_code", "email_not_confirmed"}, {"msg", "Email not confirmed"}}));

        const QByteArray link = lastMail("fresh.user@corvanta.test")["link"].get<std::string>().c_str();
        QVERIFY(link.startsWith(cloud.baseUrl().toUtf8() + "/auth/v1/verify?"));
        const auto confirmed = cloud.request("GET", QString::fromUtf8(link.mid(cloud.baseUrl().size())));
        QCOMPARE(confirmed.status, 303);
        const QByteArray location = confirmed.header("Location");
        QVERIFY(location.startsWith(confirmPage.toUtf8() + "#access_token="));
        QCOMPARE(fragmentOf(location).queryItemValue("type"), QString("signup"));

        QCOMPARE(passwordGrant(cloud, "fresh.user@corvanta.test", "fresh-pass1!").status, 200);
        // A link works once.
        const auto again = cloud.request("GET", QString::fromUtf8(link.mid(cloud.baseUrl().size())));
        QCOMPARE(fragmentOf(again.header("Location")).queryItemValue("error_code"), QString("otp_expired"));
    }

    void signUpRefusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("errorCode");
        QTest::newRow("bad address") << QByteArray(R"({"email":"no-at-sign","password":"long-enough1!"})") << 400
                                     << "validation_failed";
        const auto badAddress = [](const char *name, const std::string &address) {
            QTest::newRow(name) << dump({{"email", address}, {"password", "long-enough1!"}}) << 400 << "validation_failed";
        };
        badAddress("two dots in the domain", "demo@corvanta..test");
        badAddress("a percent sign in the domain", "demo@corvanta.test%00");
        badAddress("a NUL character", std::string("demo@corvanta.test\0", 19));
        badAddress("a dot ending the local part", "demo.@corvanta.test");
        badAddress("two dots in the local part", "de..mo@corvanta.test");
        badAddress("a domain of one label", "demo@localhost");
        badAddress("a hyphen starting a label", "demo@-corvanta.test");
        badAddress("a label beyond 63 bytes", "demo@" + std::string(64, 'd') + ".test");
        badAddress("a local part beyond 64 bytes", std::string(65, 'm') + "@corvanta.test");
        badAddress("two at-signs", "demo@corvanta@test.kr");
        badAddress("a zero-width space", "demo\u200b@corvanta.test");
        badAddress("a right-to-left override", "demo\u202e@corvanta.test");
        QTest::newRow("short password") << QByteArray(R"({"email":"short@corvanta.test","password":"abc"})") << 422
                                        << "weak_password";
        QTest::newRow("no password") << QByteArray(R"({"email":"nopw@corvanta.test"})") << 422 << "validation_failed";
        QTest::newRow("registered") << QByteArray(R"({"email":"demo@corvanta.test","password":"long-enough1!"})") << 422
                                    << "user_already_exists";
        QTest::newRow("data not an object")
            << QByteArray(R"({"email":"data@corvanta.test","password":"long-enough1!","data":[1]})") << 400
            << "validation_failed";
    }

    void signUpRefusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, errorCode);
        const auto reply = cloud.request("POST", "/auth/v1/signup", body, clientHeaders(cloud));
        QCOMPARE(reply.status, status);
        JCOMPARE(bodyJson(reply)["error_code"], errorCode.toStdString());
        QVERIFY(bodyJson(reply)["msg"].is_string());
    }

    // Each link mailed works until it expires: the first one confirms the account, and the other
    // then finds it confirmed.
    void resendMailsAnotherLinkOnlyForUnconfirmedAccounts()
    {
        QCOMPARE(signUp("resend@corvanta.test", "resend-pass1!", "corvantaai://login-callback").status, 200);
        const std::string firstLink = lastMail("resend@corvanta.test")["link"];
        const auto resent = cloud.request("POST", "/auth/v1/resend?redirect_to=corvantaai%3A%2F%2Flogin-callback",
                                          R"({"type":"signup","email":" Resend@corvanta.test "})", clientHeaders(cloud));
        QCOMPARE(resent.status, 200);
        const Json mails = Json::parse(cloud.outboxFor("resend@corvanta.test").toStdString());
        QCOMPARE(mails.size(), 2u);
        const std::string secondLink = mails[1]["link"];
        QVERIFY(secondLink != firstLink);

        QVERIFY(follow(firstLink).startsWith("corvantaai://login-callback#access_token="));
        QCOMPARE(fragmentOf(follow(secondLink)).queryItemValue("error_code"), QString("otp_expired"));
        QCOMPARE(passwordGrant(cloud, "resend@corvanta.test", "resend-pass1!").status, 200);

        // Confirmed now: a resend answers the same and sends nothing.
        cloud.request("POST", "/auth/v1/resend", R"({"type":"signup","email":"resend@corvanta.test"})", clientHeaders(cloud));
        QCOMPARE(Json::parse(cloud.outboxFor("resend@corvanta.test").toStdString()).size(), 2u);
        const auto wrongType = cloud.request("POST", "/auth/v1/resend", R"({"type":"magiclink","email":"a@b.co"})",
                                             clientHeaders(cloud));
        QCOMPARE(wrongType.status, 400);
    }

    void confirmationIgnoresForeignRedirects()
    {
        QCOMPARE(signUp("redirect@corvanta.test", "redirect-pass1!", "https://attacker.example/steal").status, 200);
        const std::string link = lastMail("redirect@corvanta.test")["link"];
        const auto reply = cloud.request("GET", QString::fromStdString(link.substr(cloud.baseUrl().size())));
        QVERIFY(reply.header("Location").startsWith(cloud.baseUrl().toUtf8() + "/site#access_token="));
    }

    // Both sign-ups' mails reach the address's owner, whoever signed up first: the link the
    // owner's own sign-up sent confirms the owner's password and data, and the other link then
    // confirms nothing. Someone who signs another person's address up, before or after them,
    // must not end up owning the account.
    void eachLinkConfirmsTheSignUpThatSentIt_data()
    {
        QTest::addColumn<bool>("ownerFirst");
        QTest::newRow("owner first") << true;
        QTest::newRow("owner second") << false;
    }

    void eachLinkConfirmsTheSignUpThatSentIt()
    {
        QFETCH(bool, ownerFirst);
        const std::string email = ownerFirst ? "owner-first@corvanta.test" : "owner-second@corvanta.test";
        std::string ownerLink, otherLink;
        for (const bool owner : {ownerFirst, !ownerFirst}) {
            const auto reply = signUp(email, owner ? "owner-pass1!" : "other-pass1!", "corvantaai://login-callback",
                                      {{"display_name", owner ? "본인" : "남"}});
            QCOMPARE(reply.status, 200);
            JCOMPARE(bodyJson(reply)["user_metadata"]["display_name"], owner ? "본인" : "남");
            (owner ? ownerLink : otherLink) = lastMail(email)["link"];
        }

        QVERIFY(follow(ownerLink).startsWith("corvantaai://login-callback#access_token="));
        QCOMPARE(passwordGrant(cloud, email, "other-pass1!").status, 400);
        const auto signedIn = passwordGrant(cloud, email, "owner-pass1!");
        QCOMPARE(signedIn.status, 200);
        JCOMPARE(bodyJson(signedIn)["user"]["user_metadata"]["display_name"], "본인");
        JCOMPARE(bodyJson(signedIn)["user"]["user_metadata"]["email_verified"], true);

        QCOMPARE(fragmentOf(follow(otherLink)).queryItemValue("error_code"), QString("otp_expired"));
        QCOMPARE(passwordGrant(cloud, email, "other-pass1!").status, 400);
        QCOMPARE(passwordGrant(cloud, email, "owner-pass1!").status, 200);
    }

    void aConfirmationLinkEndsAfterItsDay()
    {
        const std::string email = "late-link@corvanta.test";
        QCOMPARE(signUp(email, "late-link-pass1!", "corvantaai://login-callback").status, 200);
        const std::string link = lastMail(email)["link"];
        ageRows("UPDATE signup_confirmations SET expires_at = 0");
        QCOMPARE(fragmentOf(follow(link)).queryItemValue("error_code"), QString("otp_expired"));
        JCOMPARE(bodyJson(passwordGrant(cloud, email, "late-link-pass1!"))["error_code"], "email_not_confirmed");

        cloud.request("POST", "/auth/v1/resend?redirect_to=corvantaai%3A%2F%2Flogin-callback",
                      dump({{"type", "signup"}, {"email", email}}), clientHeaders(cloud));
        QVERIFY(follow(lastMail(email)["link"]).startsWith("corvantaai://login-callback#access_token="));
        QCOMPARE(passwordGrant(cloud, email, "late-link-pass1!").status, 200);
    }

    // Sign-up mails a new link for an address not yet confirmed, so the sign-up dialog must
    // not call it taken.
    void anAddressCountsAsRegisteredOnceConfirmed()
    {
        const std::string email = "pending@corvanta.test";
        QCOMPARE(signUp(email, "pending-pass1!", "corvantaai://login-callback").status, 200);
        const auto registered = [&] {
            return bodyJson(rpc(cloud, "check_email_registered", {{"p_email", email}}));
        };
        JCOMPARE(registered(), Json({{"exists", false}}));
        const std::string link = lastMail(email)["link"];
        cloud.request("GET", QString::fromStdString(link.substr(cloud.baseUrl().size())));
        JCOMPARE(registered(), Json({{"exists", true}}));
    }

    // As with the real service, one mail of a kind per address and interval: without it,
    // anyone could fill an inbox with confirmation links or reset codes.
    void mailsOfAKindAreSpacedPerAddress()
    {
        constexpr int kIntervalSeconds = 3;
        LocalCloudProcess paced({"--seed-demo", "none", "--mail-interval", QString::number(kIntervalSeconds)});
        QVERIFY2(paced.start(), qPrintable(paced.errorString()));
        const std::string email = "paced@corvanta.test";
        const auto mailsOf = [&](const std::string &kind) {
            int count = 0;
            for (const auto &mail : Json::parse(paced.outboxFor(QString::fromStdString(email)).toStdString()))
                count += mail["kind"] == kind;
            return count;
        };
        const auto resend = [&] {
            return paced.request("POST", "/auth/v1/resend", dump({{"type", "signup"}, {"email", email}}),
                                 clientHeaders(paced));
        };
        const auto requestCode = [&] {
            return bodyJson(function(paced, "password-reset-code", {{"action", "request"}, {"email", email}}));
        };

        QCOMPARE(paced.request("POST", "/auth/v1/signup", dump({{"email", email}, {"password", "paced-pass1!"}}),
                               clientHeaders(paced))
                     .status,
                 200);
        const auto tooSoon = resend();
        QCOMPARE(tooSoon.status, 429);
        JCOMPARE(bodyJson(tooSoon)["error_code"], "over_email_send_rate_limit");
        QVERIFY(bodyJson(tooSoon)["msg"].get<std::string>().find("after") != std::string::npos);
        const auto signUpAgain = paced.request("POST", "/auth/v1/signup",
                                               dump({{"email", email}, {"password", "other-pass1!"}}), clientHeaders(paced));
        QCOMPARE(signUpAgain.status, 429);

        // Another kind of mail has a pace of its own.
        JCOMPARE(requestCode()["success"], true);
        const Json secondCode = requestCode();
        JCOMPARE(secondCode["success"], false);
        QVERIFY(secondCode["message"].get<std::string>().find("초 후에 다시 요청해주세요.") != std::string::npos);
        QCOMPARE(mailsOf("signup_confirmation"), 1);
        QCOMPARE(mailsOf("password_reset_code"), 1);

        QTest::qWait(kIntervalSeconds * 1000 + 200);
        QCOMPARE(resend().status, 200);
        JCOMPARE(requestCode()["success"], true);
        QCOMPARE(mailsOf("signup_confirmation"), 2);
        QCOMPARE(mailsOf("password_reset_code"), 2);
    }

    void addressesTheServiceTakes_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("a tag") << "new.user+tag@corvanta.test";
        QTest::newRow("symbols and a hyphenated domain") << "a_b%c-d@mail-server.co.kr";
        QTest::newRow("a letter beyond ASCII") << QString::fromUtf8("réne@corvanta.test");
        QTest::newRow("Hangul throughout") << QString::fromUtf8("사용자@예시.한국");
        QTest::newRow("the longest, of 254 bytes")
            << QString::fromStdString(std::string(64, 'm') + "@" + std::string(63, 'd') + "." + std::string(63, 'd') + "."
                                      + std::string(47, 'd') + ".corvanta.test");
    }

    void addressesTheServiceTakes()
    {
        QFETCH(QString, address);
        const auto reply = signUp(address.toStdString(), "long-enough1!", "corvantaai://login-callback");
        QCOMPARE(reply.status, 200);
        JCOMPARE(bodyJson(reply)["email"], address.toLower().toStdString());
    }

    // Addresses that differ in the case of a letter beyond ASCII are one address, as those
    // that differ in an ASCII letter's case are.
    void addressesDifferingInCaseBeyondAsciiAreOneAccount()
    {
        confirmedAccount("dÉmo@corvanta.test", "accent-pass1!");
        const auto again = signUp("démo@corvanta.test", "other-pass1!", "corvantaai://login-callback");
        QCOMPARE(again.status, 422);
        JCOMPARE(bodyJson(again)["error_code"], "user_already_exists");

        const auto signedIn = passwordGrant(cloud, "DÉMO@CORVANTA.TEST", "accent-pass1!");
        QCOMPARE(signedIn.status, 200);
        JCOMPARE(bodyJson(signedIn)["user"]["email"], "démo@corvanta.test");
        JCOMPARE(bodyJson(rpc(cloud, "check_email_registered", {{"p_email", "DÉMO@corvanta.test"}})), Json({{"exists", true}}));
        QCOMPARE(Json::parse(cloud.outboxFor("DÉMO@corvanta.test").toStdString()).size(), 1u);
    }

    // A data folder of an earlier version: an address stored with a capital beyond ASCII, and
    // a link mailed when an account kept one link at a time.
    void accountsStoredByAnEarlierVersionKeepWorking()
    {
        LocalCloudProcess earlier({"--seed-demo", "none"});
        QVERIFY2(earlier.start(), qPrintable(earlier.errorString()));
        confirmedUserToken(earlier, "älter@corvanta.test", "older-pass1!");
        QCOMPARE(earlier.request("POST", "/auth/v1/signup",
                                 dump({{"email", "waiting@corvanta.test"}, {"password", "waiting-pass1!"}}), clientHeaders(earlier))
                     .status,
                 200);
        earlier.stop();
        const QByteArray token = "0123456789abcdef0123456789abcdef0123456789abcdef";
        const QByteArray tokenHash = QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
        // Then only ASCII letters were lower-cased, and the account held its one link's token.
        ageRows("UPDATE users SET email = 'Älter@corvanta.test' WHERE email = 'älter@corvanta.test';"
                "ALTER TABLE users ADD COLUMN confirmation_token_hash TEXT;"
                "UPDATE users SET confirmation_token_hash = '" + tokenHash + "' WHERE email = 'waiting@corvanta.test';"
                "DELETE FROM signup_confirmations;",
                earlier.dataDir());
        QVERIFY2(earlier.start(), qPrintable(earlier.errorString()));

        QCOMPARE(passwordGrant(earlier, "ÄLTER@corvanta.test", "older-pass1!").status, 200);
        const auto confirmed = earlier.request(
            "GET", "/auth/v1/verify?type=signup&redirect_to=corvantaai%3A%2F%2Flogin-callback&token=" + QString::fromLatin1(token));
        QVERIFY(confirmed.header("Location").startsWith("corvantaai://login-callback#access_token="));
        QCOMPARE(passwordGrant(earlier, "waiting@corvanta.test", "waiting-pass1!").status, 200);
    }

    void emailRegisteredCheck_data()
    {
        QTest::addColumn<QByteArray>("params");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("registered") << QByteArray(R"({"p_email":"demo@corvanta.test"})") << 200
                                    << QByteArray(R"({"exists":true})");
        QTest::newRow("other case and spaces") << QByteArray(R"({"p_email":"  DEMO@corvanta.TEST "})") << 200
                                               << QByteArray(R"({"exists":true})");
        QTest::newRow("free") << QByteArray(R"({"p_email":"free@corvanta.test"})") << 200
                              << QByteArray(R"({"exists":false})");
        QTest::newRow("not text") << QByteArray(R"({"p_email":7})") << 400 << QByteArray();
    }

    void emailRegisteredCheck()
    {
        QFETCH(QByteArray, params);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        const auto reply = cloud.request("POST", "/rest/v1/rpc/check_email_registered", params, clientHeaders(cloud));
        QCOMPARE(reply.status, status);
        if (!answer.isEmpty())
            JCOMPARE(bodyJson(reply), Json::parse(answer.toStdString()));
    }

    void passwordResetWithTheMailedCode()
    {
        const std::string email = "reset@corvanta.test";
        confirmedAccount(email, "before-pass1!");
        const Json oldSession = bodyJson(passwordGrant(cloud, email, "before-pass1!"));

        JCOMPARE(resetCall({{"action", "request"}, {"email", " Reset@corvanta.test"}})["success"], true);
        const std::string code = lastMail(email)["code"];
        QCOMPARE(code.size(), 6u);
        const std::string wrong = code == "000000" ? "111111" : "000000";

        const Json refused = resetCall({{"action", "verify"}, {"email", email}, {"code", wrong}});
        JCOMPARE(refused, Json({{"success", false}, {"message", "인증번호가 올바르지 않습니다."}}));
        JCOMPARE(resetCall({{"action", "verify"}, {"email", email}, {"code", code}})["success"], true);
        const Json weak = resetCall({{"action", "reset"}, {"email", email}, {"code", code}, {"password", "short"}});
        JCOMPARE(weak["success"], false);
        JCOMPARE(resetCall({{"action", "reset"}, {"email", email}, {"code", code}, {"password", "after-pass2@"}})["success"],
                 true);

        QCOMPARE(passwordGrant(cloud, email, "before-pass1!").status, 400);
        QCOMPARE(passwordGrant(cloud, email, "after-pass2@").status, 200);
        // The old password's sessions end with it.
        const auto refresh = cloud.request("POST", "/auth/v1/token?grant_type=refresh_token",
                                           dump({{"refresh_token", oldSession["refresh_token"]}}), clientHeaders(cloud));
        QCOMPARE(refresh.status, 400);
        // The code is spent.
        JCOMPARE(resetCall({{"action", "verify"}, {"email", email}, {"code", code}})["success"], false);
    }

    void wrongResetCodesEndTheCode()
    {
        const std::string email = "bounded@corvanta.test";
        confirmedAccount(email, "bounded-pass1!");
        const std::string code = requestResetCode(email);
        const std::string wrong = code == "999999" ? "888888" : "999999";
        for (int i = 0; i < 4; ++i)
            JCOMPARE(verifyCode(email, wrong)["message"], "인증번호가 올바르지 않습니다.");
        JCOMPARE(verifyCode(email, wrong)["message"], "인증 시도 횟수를 초과했습니다. 인증번호를 다시 요청해주세요.");
        // The right code no longer opens anything; a new one does.
        JCOMPARE(verifyCode(email, code)["success"], false);
        JCOMPARE(verifyCode(email, requestResetCode(email))["success"], true);
    }

    void wrongResetCodesAreCountedPerAccountAcrossNewCodes()
    {
        const std::string email = "guessed@corvanta.test";
        confirmedAccount(email, "guessed-pass1!");
        for (int round = 0; round < 2; ++round) {
            const std::string code = requestResetCode(email);
            const std::string wrong = code == "999999" ? "888888" : "999999";
            for (int i = 0; i < 5; ++i)
                JCOMPARE(verifyCode(email, wrong)["success"], false);
        }
        // A fresh code does not reopen guessing on the account.
        const std::string code = requestResetCode(email);
        const Json locked = verifyCode(email, code);
        JCOMPARE(locked, Json({{"success", false}, {"message", "인증 시도 횟수를 초과했습니다. 잠시 후 다시 시도해주세요."}}));
        JCOMPARE(resetCall({{"action", "reset"}, {"email", email}, {"code", code}, {"password", "guessed-pass2!"}})["success"],
                 false);
        QCOMPARE(passwordGrant(cloud, email, "guessed-pass1!").status, 200);
        // Other accounts are not affected.
        JCOMPARE(verifyCode("demo@corvanta.test", requestResetCode("demo@corvanta.test"))["success"], true);
    }

    void anExpiredResetCodeIsRefused()
    {
        const std::string email = "late@corvanta.test";
        confirmedAccount(email, "late-pass1!");
        const std::string code = requestResetCode(email);
        ageResetCodes();
        JCOMPARE(verifyCode(email, code), Json({{"success", false}, {"message", "인증번호가 만료되었습니다. 다시 요청해주세요."}}));
        JCOMPARE(resetCall({{"action", "reset"}, {"email", email}, {"code", code}, {"password", "late-pass2!"}})["success"],
                 false);
        QCOMPARE(passwordGrant(cloud, email, "late-pass1!").status, 200);
    }

    void aResetCodeChangesThePasswordOnce()
    {
        const std::string email = "once@corvanta.test";
        confirmedAccount(email, "once-pass1!");
        const std::string code = requestResetCode(email);
        JCOMPARE(resetCall({{"action", "reset"}, {"email", email}, {"code", code}, {"password", "once-pass2!"}})["success"],
                 true);
        const Json again = resetCall({{"action", "reset"}, {"email", email}, {"code", code}, {"password", "once-pass3!"}});
        JCOMPARE(again, Json({{"success", false}, {"message", "인증번호를 먼저 요청해주세요."}}));
        QCOMPARE(passwordGrant(cloud, email, "once-pass2!").status, 200);
        QCOMPARE(passwordGrant(cloud, email, "once-pass3!").status, 400);
    }

    // The rule the reset dialog checks: eight or more, a digit and a special character; no letter.
    void newPasswordRule_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("digits and specials only") << "12345678!!" << true;
        QTest::newRow("letters, digit, special") << "abcdefg1?" << true;
        QTest::newRow("a dash counts as special") << "N3w-secret" << true;
        QTest::newRow("seven long") << "abc12!?" << false;
        QTest::newRow("no digit") << "abcdefgh!" << false;
        QTest::newRow("no special") << "abcdefg12" << false;
        QTest::newRow("a blank is not special") << "abcdef 12" << false;
    }

    void newPasswordRule()
    {
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        const std::string email = "rule@corvanta.test";
        if (passwordGrant(cloud, email, "rule-pass1!").status != 200)
            confirmedAccount(email, "rule-pass1!");
        const std::string code = requestResetCode(email);
        const Json answer = resetCall({{"action", "reset"}, {"email", email}, {"code", code}, {"password", password.toStdString()}});
        JCOMPARE(answer["success"], accepted);
        if (accepted)
            resetCall({{"action", "reset"}, {"email", email}, {"code", requestResetCode(email)}, {"password", "rule-pass1!"}});
        else
            JCOMPARE(answer["message"], "비밀번호는 8자 이상, 숫자, 특수문자를 포함해야 합니다.");
    }

    void passwordResetRefusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown action") << QByteArray(R"({"action":"steal","email":"demo@corvanta.test"})") << 400;
        QTest::newRow("no action") << QByteArray(R"({"email":"demo@corvanta.test"})") << 400;
        QTest::newRow("unregistered") << QByteArray(R"({"action":"request","email":"ghost@corvanta.test"})") << 200;
        QTest::newRow("bad address") << QByteArray(R"({"action":"request","email":"ghost"})") << 200;
        QTest::newRow("code not digits") << QByteArray(R"({"action":"verify","email":"demo@corvanta.test","code":"12a456"})") << 200;
        QTest::newRow("no code requested") << QByteArray(R"({"action":"verify","email":"demo@corvanta.test","code":"123456"})") << 200;
        QTest::newRow("not json") << QByteArray("{action:request}") << 400;
    }

    void passwordResetRefusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const auto reply = cloud.request("POST", "/functions/v1/password-reset-code", body, clientHeaders(cloud));
        QCOMPARE(reply.status, status);
        const Json answer = bodyJson(reply);
        JCOMPARE(answer["success"], false);
        QVERIFY(!answer["message"].get<std::string>().empty());
    }

    void accountDeletionRequestAndCancel()
    {
        QCOMPARE(rpc(cloud, "request_account_deletion", Json::object()).status, 401);
        const QByteArray token = tokenOf(confirmedSession("leaving@corvanta.test", "leaving-pass1!"));
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const auto requested = rpc(cloud, "request_account_deletion", Json::object(), token);
        QCOMPARE(requested.status, 200);
        // The app tells the user the account goes after 30 days.
        const qint64 deletionAt = QDateTime::fromString(QString::fromStdString(bodyJson(requested)["data"]["dataDeletionAt"]),
                                                        Qt::ISODateWithMs)
                                      .toMSecsSinceEpoch();
        constexpr qint64 kThirtyDaysMs = 30LL * 24 * 3600 * 1000;
        QVERIFY2(deletionAt >= before + kThirtyDaysMs && deletionAt <= QDateTime::currentMSecsSinceEpoch() + kThirtyDaysMs,
                 bodyJson(requested).dump().c_str());
        JCOMPARE(bodyJson(rpc(cloud, "cancel_account_deletion", Json::object(), token))["data"]["cancelled"], true);
        JCOMPARE(bodyJson(rpc(cloud, "cancel_account_deletion", Json::object(), token))["data"]["cancelled"], false);
    }

    void profileRowsBelongToTheirUser()
    {
        const Json demo = demoSession(cloud);
        const QByteArray demoToken = tokenOf(demo);
        const std::string demoId = demo["user"]["id"];
        QCOMPARE(rpc(cloud, "upsert_user_profile",
                     {{"p_email", "spoofed@x.test"}, {"p_display_name", "  데모  "}, {"p_avatar_url", "http://a/p.png"}},
                     demoToken).status,
                 200);
        QCOMPARE(rpc(cloud, "upsert_user_profile", {{"p_email", ""}, {"p_display_name", "데모2"}}, demoToken).status, 200);

        const QString query = "/rest/v1/user_profiles?select=display_name,%20avatar_url,%20email&id=eq."
            + QString::fromStdString(demoId);
        Headers single = clientHeaders(cloud, demoToken);
        single.append({QByteArray("Accept"), QByteArray("application/vnd.pgrst.object+json")});
        const auto row = cloud.request("GET", query, {}, single);
        QCOMPARE(row.status, 200);
        // The name is trimmed, the picture kept when none is sent, the e-mail the account's.
        QCOMPARE(bodyJson(row).dump(),
                 Json({{"display_name", "데모2"}, {"avatar_url", "http://a/p.png"}, {"email", "demo@corvanta.test"}}).dump());

        const QByteArray other = tokenOf(confirmedSession("other@corvanta.test", "other-pass1!"));
        QCOMPARE(bodyJson(cloud.request("GET", query, {}, clientHeaders(cloud, other))).dump(), "[]");
        QCOMPARE(cloud.request("GET", query, {}, [&] {
                          Headers h = clientHeaders(cloud, other);
                          h.append({QByteArray("Accept"), QByteArray("application/vnd.pgrst.object+json")});
                          return h;
                      }())
                     .status,
                 406);
        QCOMPARE(bodyJson(cloud.request("GET", "/rest/v1/user_profiles?select=*", {}, clientHeaders(cloud))).dump(), "[]");
    }

    void tableQueriesAreValidated_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("unknown column") << "/rest/v1/user_profiles?select=password_hash" << 400 << "42703";
        QTest::newRow("injection in select") << "/rest/v1/user_profiles?select=id%20FROM%20users--" << 400 << "42703";
        QTest::newRow("unknown filter column") << "/rest/v1/user_profiles?nope=eq.1" << 400 << "42703";
        QTest::newRow("unknown operator") << "/rest/v1/user_profiles?id=like.%25" << 400 << "PGRST100";
        QTest::newRow("bad order") << "/rest/v1/cloud_recording_objects?order=recorded_at.sideways" << 400 << "PGRST100";
        QTest::newRow("bad limit") << "/rest/v1/cloud_recording_objects?limit=-1" << 400 << "PGRST100";
        QTest::newRow("integer filter") << "/rest/v1/cloud_recording_objects?size_bytes=eq.abc" << 400 << "22P02";
        QTest::newRow("unknown table") << "/rest/v1/users?select=*" << 404 << "42P01";
        QTest::newRow("quote in value") << "/rest/v1/user_profiles?id=eq.'%20OR%201=1--" << 200 << "";
    }

    void tableQueriesAreValidated()
    {
        QFETCH(QString, query);
        QFETCH(int, status);
        QFETCH(QString, code);
        const auto reply = cloud.request("GET", query, {}, clientHeaders(cloud, tokenOf(demoSession(cloud))));
        QCOMPARE(reply.status, status);
        if (code.isEmpty())
            QCOMPARE(bodyJson(reply).dump(), "[]");
        else
            JCOMPARE(bodyJson(reply)["code"], code.toStdString());
    }

    void avatarUploadAndPublicRead()
    {
        const Json demo = demoSession(cloud);
        const QByteArray token = tokenOf(demo);
        const QString path = "/storage/v1/object/avatars/" + QString::fromStdString(demo["user"]["id"]) + "/avatar_1.png";
        const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, 'p');
        auto upload = [&](const QByteArray &bytes, const QByteArray &type, const QByteArray &upsert, const QString &at,
                          const QByteArray &bearer) {
            return cloud.request("POST", at, bytes,
                                 {{"apikey", keyOf(cloud)}, {"Authorization", "Bearer " + bearer}, {"Content-Type", type},
                                  {"x-upsert", upsert}, {"cache-control", "max-age=3600"}});
        };
        const auto first = upload(png, "image/png", "false", path, token);
        QCOMPARE(first.status, 200);
        QCOMPARE(bodyJson(first)["Key"].get<std::string>(), path.mid(19).toStdString());
        QCOMPARE(upload(png, "image/png", "false", path, token).status, 409);
        const QByteArray replaced = QByteArray("\xff\xd8\xff", 3) + QByteArray(100, 'j');
        QCOMPARE(upload(replaced, "image/jpeg", "true", path, token).status, 200);

        const QString publicPath = "/storage/v1/object/public/avatars/" + path.mid(27);
        const auto read = cloud.request("GET", publicPath);
        QCOMPARE(read.status, 200);
        QCOMPARE(read.body, replaced);
        QCOMPARE(read.header("Content-Type"), QByteArray("image/jpeg"));
        QCOMPARE(read.header("Cache-Control"), QByteArray("max-age=3600"));
        const auto part = cloud.request("GET", publicPath, {}, {{"Range", "bytes=0-2"}});
        QCOMPARE(part.status, 206);
        QCOMPARE(part.body, replaced.left(3));
        QCOMPARE(cloud.request("GET", "/storage/v1/object/public/avatars/nobody/x.png").status, 404);

        const QString foreign = "/storage/v1/object/avatars/someone-else/avatar.png";
        QCOMPARE(upload(png, "image/png", "true", foreign, token).status, 403);
        QCOMPARE(upload(png, "image/png", "true", path, keyOf(cloud)).status, 403);
        QCOMPARE(upload("<svg/>", "image/svg+xml", "true", path, token).status, 415);
        QCOMPARE(upload(png, "image/png", "true",
                        "/storage/v1/object/avatars/" + QString::fromStdString(demo["user"]["id"]) + "//x.png", token)
                     .status,
                 400);
        QCOMPARE(upload(png, "image/png", "true", "/storage/v1/object/recordings/x.png", token).status, 404);
    }

    void browserSignInPicksTheDemoAccount()
    {
        const auto page = cloud.request("GET", "/auth/v1/authorize?provider=google&redirect_to=corvantaai%3A%2F%2Flogin-callback");
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("demo@corvanta.test"));
        const QByteArray request = requestIdOf(page.body);

        const auto picked = decide(request, "accept");
        QCOMPARE(picked.status, 302);
        const QByteArray location = picked.header("Location");
        QVERIFY2(location.startsWith("corvantaai://login-callback#access_token="), location.constData());
        const QUrlQuery fragment = fragmentOf(location);
        QStringList keys;
        for (const auto &item : fragment.queryItems())
            keys << item.first;
        QCOMPARE(keys, QStringList({"access_token", "expires_at", "expires_in", "refresh_token", "token_type", "provider_token"}));
        QCOMPARE(fragment.queryItemValue("token_type"), QString("bearer"));

        const auto user = cloud.request("GET", "/auth/v1/user", {}, clientHeaders(cloud, fragment.queryItemValue("access_token").toUtf8()));
        QCOMPARE(user.status, 200);
        bool linked = false;
        const Json userObject = bodyJson(user);
        for (const auto &identity : userObject["identities"])
            linked = linked || identity["provider"] == "google";
        QVERIFY(linked);
        // Each page can be answered once.
        QCOMPARE(decide(request, "accept").status, 400);
    }

    // Anyone can open sign-in pages; the cloud keeps only the newest hundred waiting.
    void waitingSignInPagesAreBounded()
    {
        const QString address = "/auth/v1/authorize?provider=google&redirect_to=corvantaai%3A%2F%2Flogin-callback";
        const QByteArray oldest = requestIdOf(cloud.request("GET", address).body);
        const QByteArray second = requestIdOf(cloud.request("GET", address).body);
        for (int i = 0; i < 99; ++i)
            QCOMPARE(cloud.request("GET", address).status, 200);
        QCOMPARE(decide(oldest, "accept").status, 400);
        QCOMPARE(decide(second, "accept").status, 302);
    }

    void browserSignInCanBeDeclined()
    {
        const auto page = cloud.request("GET", "/auth/v1/authorize?provider=apple&redirect_to=corvantaai%3A%2F%2Flogin-callback");
        const auto declined = decide(requestIdOf(page.body), "deny");
        QCOMPARE(declined.status, 302);
        const QUrlQuery fragment = fragmentOf(declined.header("Location"));
        QVERIFY(declined.header("Location").startsWith("corvantaai://login-callback#error=access_denied"));
        QVERIFY(!fragment.queryItemValue("error_description").isEmpty());
        QVERIFY(!fragment.hasQueryItem("access_token"));
    }

    void browserSignInRefusesBadRequests_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("foreign redirect") << "provider=google&redirect_to=https%3A%2F%2Fevil.example%2F";
        QTest::newRow("look-alike host") << "provider=google&redirect_to=" + QString::fromLatin1(QUrl::toPercentEncoding(cloud.baseUrl() + ".evil.example/"));
        QTest::newRow("no redirect") << "provider=google";
        QTest::newRow("unknown provider") << "provider=github&redirect_to=corvantaai%3A%2F%2Flogin-callback";
    }

    void browserSignInRefusesBadRequests()
    {
        QFETCH(QString, query);
        const auto reply = cloud.request("GET", "/auth/v1/authorize?" + query);
        QCOMPARE(reply.status, 400);
        JCOMPARE(bodyJson(reply)["error_code"], "validation_failed");
    }

private:
    LocalCloudProcess::Reply signUp(const std::string &email, const std::string &password, const QString &redirect,
                                    const Json &data = Json::object())
    {
        return cloud.request("POST", "/auth/v1/signup?redirect_to=" + QUrl::toPercentEncoding(redirect),
                             dump({{"email", email}, {"password", password}, {"data", data}}), clientHeaders(cloud));
    }

    // Follows a mailed link and answers where it sends the browser.
    QByteArray follow(const std::string &link)
    {
        return cloud.request("GET", QString::fromStdString(link.substr(cloud.baseUrl().size()))).header("Location");
    }

    Json lastMail(const std::string &email)
    {
        const Json mails = Json::parse(cloud.outboxFor(QString::fromStdString(email)).toStdString());
        if (!mails.is_array() || mails.empty())
            qFatal("no mail for %s", email.c_str());
        return mails.back();
    }

    void confirmedAccount(const std::string &email, const std::string &password)
    {
        signUp(email, password, "corvantaai://login-callback");
        const std::string link = lastMail(email)["link"];
        cloud.request("GET", QString::fromStdString(link.substr(cloud.baseUrl().size())));
    }

    Json confirmedSession(const std::string &email, const std::string &password)
    {
        confirmedAccount(email, password);
        return bodyJson(passwordGrant(cloud, email, password));
    }

    Json resetCall(const Json &body)
    {
        return bodyJson(function(cloud, "password-reset-code", body));
    }

    std::string requestResetCode(const std::string &email)
    {
        if (resetCall({{"action", "request"}, {"email", email}})["success"] != true)
            qFatal("no reset code for %s", email.c_str());
        return lastMail(email)["code"];
    }

    Json verifyCode(const std::string &email, const std::string &code)
    {
        return resetCall({{"action", "verify"}, {"email", email}, {"code", code}});
    }

    // Moves every reset code's expiry into the past, as if its ten minutes had gone by.
    void ageResetCodes()
    {
        ageRows("UPDATE password_reset_codes SET expires_at = 0");
    }

    // Runs SQL on a cloud's database (this suite's unless told), for changes that waiting
    // would take a day or a version to make.
    void ageRows(const QByteArray &sql, const QString &dataDir = {})
    {
        sqlite3 *db = nullptr;
        const QString folder = dataDir.isEmpty() ? cloud.dataDir() : dataDir;
        QCOMPARE(sqlite3_open((folder + "/cloud.sqlite3").toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
        const QByteArray message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        QVERIFY2(rc == SQLITE_OK, message.constData());
    }

    static QByteArray requestIdOf(const QByteArray &page)
    {
        const auto match = QRegularExpression("name=\"request\" value=\"([0-9a-f]+)\"").match(QString::fromUtf8(page));
        return match.captured(1).toUtf8();
    }

    LocalCloudProcess::Reply decide(const QByteArray &request, const QByteArray &decision)
    {
        return cloud.request("POST", "/auth/v1/authorize/decision", "request=" + request + "&decision=" + decision,
                             {{"Content-Type", "application/x-www-form-urlencoded"}});
    }

    // Codes and links are asked for again and again here; the pace of mails has its own cloud.
    LocalCloudProcess cloud{{"--mail-interval", "0"}};
};

QTEST_GUILESS_MAIN(TestLocalCloudAccount)
#include "test_localcloud_account.moc"
