// The gateway's key check and the auth service: grants, token checks, user update, sign-out,
// and what the access log may show.

#include <QDateTime>
#include <QProcess>

#include "cloud_test_util.h"

class TestLocalCloudAuth : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(cloud.start(), qPrintable(cloud.errorString()));
    }

    void serviceCallsNeedTheApiKey_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("apikey");
        QTest::newRow("token, no key") << QByteArray("POST") << "/auth/v1/token?grant_type=password" << QByteArray();
        QTest::newRow("user, wrong key") << QByteArray("GET") << "/auth/v1/user" << QByteArray("nope");
        QTest::newRow("rpc, no key") << QByteArray("POST") << "/rest/v1/rpc/get_app_release_gate" << QByteArray();
        QTest::newRow("table, key with a trailing byte")
            << QByteArray("GET") << "/rest/v1/user_profiles?select=*" << QByteArray("+x");
        QTest::newRow("function, no key") << QByteArray("POST") << "/functions/v1/sync-membership" << QByteArray();
        QTest::newRow("storage upload, no key") << QByteArray("POST") << "/storage/v1/object/avatars/a.png" << QByteArray();
    }

    void serviceCallsNeedTheApiKey()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, apikey);
        Headers headers{{"Content-Type", "application/json"}};
        if (!apikey.isEmpty())
            headers.append({"apikey", apikey == "+x" ? keyOf(cloud) + "x" : apikey});
        const auto reply = cloud.request(method, path, "{}", headers);
        QCOMPARE(reply.status, 401);
        JCOMPARE(bodyJson(reply), Json({{"message", "Invalid API key"}}));
    }

    void malformedBodiesAnswer400InTheServiceShape_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray auth = R"({"code":400,"error_code":"bad_json"})";
        const QByteArray rest = R"({"code":"PGRST102"})";
        QTest::newRow("token, cut off") << QByteArray("POST") << "/auth/v1/token?grant_type=password"
                                        << QByteArray(R"({"email":)") << auth;
        QTest::newRow("token, array") << QByteArray("POST") << "/auth/v1/token?grant_type=password"
                                      << QByteArray("[1,2]") << auth;
        QTest::newRow("token, binary") << QByteArray("POST") << "/auth/v1/token?grant_type=refresh_token"
                                       << QByteArray("\xff\xfe\x00{", 4) << auth;
        QTest::newRow("token, nested fifty thousand deep") << QByteArray("POST") << "/auth/v1/token?grant_type=password"
                                                           << QByteArray(50000, '[') << auth;
        QTest::newRow("rpc, text") << QByteArray("POST") << "/rest/v1/rpc/get_app_release_gate"
                                   << QByteArray("p_platform=macos") << rest;
        QTest::newRow("rpc, number") << QByteArray("POST") << "/rest/v1/rpc/get_app_release_gate"
                                     << QByteArray("42") << rest;
    }

    void malformedBodiesAnswer400InTheServiceShape()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        const auto reply = cloud.request(method, path, body, clientHeaders(cloud));
        QCOMPARE(reply.status, 400);
        QVERIFY(reply.header("Content-Type").startsWith("application/json"));
        const Json answer = bodyJson(reply);
        const Json expectedFields = Json::parse(expected.toStdString());
        for (const auto &[key, value] : expectedFields.items())
            JCOMPARE(answer.value(key, Json()), value);
        QVERIFY(answer.contains("msg") || answer.contains("message"));
    }

    void passwordGrantAnswersTheFullSession()
    {
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const auto reply = passwordGrant(cloud, "  Demo@Corvanta.test ", "corvanta-demo");
        QCOMPARE(reply.status, 200);
        const Json session = bodyJson(reply);
        QCOMPARE(keysOf(session), (std::vector<std::string>{"access_token", "token_type", "expires_in", "expires_at",
                                                            "refresh_token", "user"}));
        JCOMPARE(session["token_type"], "bearer");
        JCOMPARE(session["expires_in"], 3600);
        QVERIFY(session["expires_at"].get<qint64>() >= before + 3600);
        QVERIFY(session["expires_at"].get<qint64>() <= QDateTime::currentSecsSinceEpoch() + 3600);
        const Json &user = session["user"];
        QCOMPARE(keysOf(user),
                 (std::vector<std::string>{"id", "app_metadata", "user_metadata", "aud", "confirmation_sent_at",
                                           "recovery_sent_at", "email_change_sent_at", "new_email", "invited_at",
                                           "action_link", "email", "phone", "created_at", "confirmed_at",
                                           "email_confirmed_at", "phone_confirmed_at", "last_sign_in_at", "role",
                                           "updated_at", "identities", "factors", "is_anonymous"}));
        JCOMPARE(user["email"], "demo@corvanta.test");
        JCOMPARE(user["app_metadata"]["provider"], "email");
        QVERIFY(user["email_confirmed_at"].is_string());
        QCOMPARE(user["identities"].size(), 1u);
        QCOMPARE(keysOf(user["identities"][0]).front(), std::string("id"));
        JCOMPARE(user["identities"][0]["provider"], "email");

        // The access token names the user and its session.
        const QList<QByteArray> parts = tokenOf(session).split('.');
        QCOMPARE(parts.size(), 3);
        const Json claims = Json::parse(QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding).toStdString());
        JCOMPARE(claims["sub"], user["id"]);
        JCOMPARE(claims["role"], "authenticated");
        JCOMPARE(claims["exp"], session["expires_at"]);
        QVERIFY(claims["session_id"].is_string());
    }

    void passwordGrantRefusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("errorCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << QByteArray(R"({"email":"demo@corvanta.test","password":"corvanta-dem0"})")
                                        << "invalid_credentials" << "Invalid login credentials";
        QTest::newRow("unknown user") << QByteArray(R"({"email":"nobody@corvanta.test","password":"corvanta-demo"})")
                                      << "invalid_credentials" << "Invalid login credentials";
        QTest::newRow("no password") << QByteArray(R"({"email":"demo@corvanta.test"})") << "validation_failed"
                                     << "missing email or phone";
        QTest::newRow("password not text") << QByteArray(R"({"email":"demo@corvanta.test","password":123})")
                                           << "validation_failed" << "missing email or phone";
    }

    void passwordGrantRefusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, errorCode);
        QFETCH(QString, message);
        const auto reply = cloud.request("POST", "/auth/v1/token?grant_type=password", body, clientHeaders(cloud));
        QCOMPARE(reply.status, 400);
        JCOMPARE(bodyJson(reply),
                 Json({{"code", 400}, {"error_code", errorCode.toStdString()}, {"msg", message.toStdString()}}));
    }

    void refreshTokensRotateAndTheirReuseEndsTheSessionAfterAnInterval()
    {
        const Json first = demoSession(cloud);
        const std::string r1 = first["refresh_token"];
        const auto second = refresh(r1);
        QCOMPARE(second.status, 200);
        const Json rotated = bodyJson(second);
        const std::string r2 = rotated["refresh_token"];
        QVERIFY(r2 != r1);
        JCOMPARE(rotated["user"]["id"], first["user"]["id"]);
        JCOMPARE(claimsOf(tokenOf(rotated))["session_id"], claimsOf(tokenOf(first))["session_id"]);

        // Soon after, a reuse (two refreshes at once, a lost answer) goes on with the session's
        // token in use, following later rotations.
        const Json again = bodyJson(refresh(r1));
        JCOMPARE(again["refresh_token"], r2);
        JCOMPARE(claimsOf(tokenOf(again))["session_id"], claimsOf(tokenOf(first))["session_id"]);
        const std::string r3 = bodyJson(refresh(r2))["refresh_token"];
        JCOMPARE(bodyJson(refresh(r1))["refresh_token"], r3);

        // After the interval, a reuse means the token leaked: the whole session ends, its
        // newest token included.
        QTest::qWait(kReuseIntervalSeconds * 1000 + 300);
        const auto reused = refresh(r1);
        QCOMPARE(reused.status, 400);
        JCOMPARE(bodyJson(reused)["error_code"], "refresh_token_already_used");
        JCOMPARE(bodyJson(refresh(r3))["error_code"], "refresh_token_already_used");
        QCOMPARE(cloud.request("GET", "/auth/v1/user", {}, clientHeaders(cloud, tokenOf(again))).status, 403);

        const auto unknown = refresh("not-a-token");
        QCOMPARE(unknown.status, 400);
        JCOMPARE(bodyJson(unknown)["error_code"], "refresh_token_not_found");
    }

    void reuseAfterSignOutDoesNotReopenTheSession()
    {
        const Json session = demoSession(cloud);
        const std::string used = session["refresh_token"];
        const Json rotated = bodyJson(refresh(used));
        QCOMPARE(cloud.request("POST", "/auth/v1/logout?scope=local", {}, clientHeaders(cloud, tokenOf(rotated))).status,
                 204);
        JCOMPARE(bodyJson(refresh(used))["error_code"], "refresh_token_already_used");
    }

    void badTokensAreRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("authStatus");
        QTest::addColumn<QString>("authCode");
        QTest::addColumn<QString>("restCode");
        QTest::newRow("forged signature") << 0 << 403 << "bad_jwt" << "PGRST301";
        QTest::newRow("expired") << 1 << 403 << "bad_jwt" << "PGRST303";
        QTest::newRow("not a token") << 2 << 403 << "bad_jwt" << "PGRST301";
        QTest::newRow("no sub") << 3 << 403 << "bad_jwt" << "PGRST301";
        QTest::newRow("alg none") << 4 << 403 << "bad_jwt" << "PGRST301";
    }

    void badTokensAreRefused()
    {
        QFETCH(int, kind);
        QFETCH(int, authStatus);
        QFETCH(QString, authCode);
        QFETCH(QString, restCode);
        const Json session = demoSession(cloud);
        const QList<QByteArray> parts = tokenOf(session).split('.');
        Json claims = Json::parse(QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding).toStdString());
        QByteArray token;
        switch (kind) {
        case 0:
            token = signToken(claims, "guessed-secret-guessed-secret-guessed");
            break;
        case 1:
            claims["exp"] = QDateTime::currentSecsSinceEpoch() - 5;
            token = signToken(claims, cloudSecret(cloud));
            break;
        case 2:
            token = "abc.def";
            break;
        case 3:
            claims.erase("sub");
            token = signToken(claims, cloudSecret(cloud));
            break;
        case 4:
            token = base64Url(R"({"alg":"none","typ":"JWT"})") + "." + parts[1] + ".";
            break;
        }
        const auto user = cloud.request("GET", "/auth/v1/user", {}, clientHeaders(cloud, token));
        QCOMPARE(user.status, authStatus);
        JCOMPARE(bodyJson(user)["error_code"], authCode.toStdString());
        QVERIFY(bodyJson(user)["msg"].is_string());

        const auto table = rpc(cloud, "get_app_release_gate", {{"p_platform", "macos"}}, token);
        QCOMPARE(table.status, 401);
        JCOMPARE(bodyJson(table)["code"], restCode.toStdString());
    }

    void userEndpointNeedsAUserToken()
    {
        const auto anonymous = cloud.request("GET", "/auth/v1/user", {}, clientHeaders(cloud));
        QCOMPARE(anonymous.status, 403);
        JCOMPARE(bodyJson(anonymous)["error_code"], "bad_jwt");
        const auto noBearer = cloud.request("GET", "/auth/v1/user", {}, {{"apikey", keyOf(cloud)}});
        QCOMPARE(noBearer.status, 401);
        JCOMPARE(bodyJson(noBearer)["error_code"], "no_authorization");
    }

    void userUpdateMergesMetadata()
    {
        const QByteArray token = tokenOf(demoSession(cloud));
        const auto update = cloud.request(
            "PUT", "/auth/v1/user", dump({{"data", {{"display_name", "새 이름"}, {"avatar_url", "http://x/a.png"}, {"name", nullptr}}}}),
            clientHeaders(cloud, token));
        QCOMPARE(update.status, 200);
        const Json metadata = bodyJson(update)["user_metadata"];
        JCOMPARE(metadata["display_name"], "새 이름");
        JCOMPARE(metadata["avatar_url"], "http://x/a.png");
        QVERIFY(!metadata.contains("name"));
        JCOMPARE(metadata["full_name"], "데모 사용자");

        const auto read = cloud.request("GET", "/auth/v1/user", {}, clientHeaders(cloud, token));
        JCOMPARE(bodyJson(read)["user_metadata"], metadata);

        const auto wrongType = cloud.request("PUT", "/auth/v1/user", R"({"data":"x"})", clientHeaders(cloud, token));
        QCOMPARE(wrongType.status, 400);
        JCOMPARE(bodyJson(wrongType)["error_code"], "validation_failed");
    }

    // As with the hosted service: the new password signs in from now on, and the sessions the old
    // one opened end, but for the one that changed it.
    void userUpdateChangesThePassword()
    {
        const std::string email = "changer@corvanta.test";
        const QByteArray token = confirmedUserToken(cloud, email, "old-pass1!");
        const Json other = bodyJson(passwordGrant(cloud, email, "old-pass1!"));

        const auto changed = cloud.request("PUT", "/auth/v1/user", dump({{"password", "new-pass2!"}}), clientHeaders(cloud, token));
        QCOMPARE(changed.status, 200);
        JCOMPARE(bodyJson(changed)["email"], email);
        JCOMPARE(bodyJson(passwordGrant(cloud, email, "old-pass1!"))["error_code"], "invalid_credentials");
        QCOMPARE(passwordGrant(cloud, email, "new-pass2!").status, 200);

        QCOMPARE(cloud.request("GET", "/auth/v1/user", {}, clientHeaders(cloud, token)).status, 200);
        JCOMPARE(bodyJson(cloud.request("GET", "/auth/v1/user", {}, clientHeaders(cloud, tokenOf(other))))["error_code"],
                 "session_not_found");
        QCOMPARE(cloud.request("POST", "/auth/v1/token?grant_type=refresh_token",
                               dump({{"refresh_token", other["refresh_token"]}}), clientHeaders(cloud))
                     .status,
                 400);
    }

    // A refused change changes nothing, the metadata sent with it neither.
    void userUpdatePasswordRefusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("errorCode");
        QTest::newRow("too short") << QByteArray(R"({"password":"short1!","data":{"mark":1}})") << 422 << "weak_password";
        QTest::newRow("the same") << QByteArray(R"({"password":"kept-pass1!","data":{"mark":1}})") << 422 << "same_password";
        QTest::newRow("not text") << QByteArray(R"({"password":12345678,"data":{"mark":1}})") << 400 << "validation_failed";
        QTest::newRow("metadata too large")
            << dump({{"password", "other-pass2!"}, {"data", {{"mark", std::string(5000, 'x')}}}}) << 400
            << "validation_failed";
    }

    void userUpdatePasswordRefusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, errorCode);
        const std::string email = "kept-" + std::string(QTest::currentDataTag()).substr(0, 3) + "@corvanta.test";
        const QByteArray token = confirmedUserToken(cloud, email, "kept-pass1!");
        const auto refused = cloud.request("PUT", "/auth/v1/user", body, clientHeaders(cloud, token));
        QCOMPARE(refused.status, status);
        JCOMPARE(bodyJson(refused)["error_code"], errorCode.toStdString());
        const auto signedIn = passwordGrant(cloud, email, "kept-pass1!");
        QCOMPARE(signedIn.status, 200);
        QVERIFY(!bodyJson(signedIn)["user"]["user_metadata"].contains("mark"));
    }

    // Every access token carries the user metadata. Once a token outgrew the 8 KiB header
    // limit, no request could carry it (the one undoing the metadata included), nor any new
    // sign-in's: the account was lost for good.
    void userMetadataStaysSmallEnoughForTheToken()
    {
        // The longest address the cloud takes, so that the token is as long as it gets.
        const std::string email = std::string(64, 'm') + "@" + std::string(63, 'd') + "." + std::string(63, 'd') + "."
            + std::string(47, 'd') + ".corvanta.test";
        const QByteArray first = confirmedUserToken(cloud, email, "metadata-pass1!");
        const auto update = [&](const Json &data) {
            return cloud.request("PUT", "/auth/v1/user", dump({{"data", data}}), clientHeaders(cloud, first));
        };

        const auto bloated = update({{"bio", std::string(54 * 1024, 'x')}});
        QCOMPARE(bloated.status, 400);
        JCOMPARE(bodyJson(bloated)["error_code"], "validation_failed");

        // Grow the metadata as far as it is taken; the tokens then issued still work.
        int accepted = 0;
        for (int size = 500; update({{"bio", std::string(size, 'x')}}).status == 200; size += 500)
            accepted = size;
        QVERIFY2(accepted >= 1000, "metadata of a useful size is refused");
        const auto session = passwordGrant(cloud, email, "metadata-pass1!");
        QCOMPARE(session.status, 200);
        QCOMPARE(bodyJson(session)["user"]["user_metadata"]["bio"].get<std::string>().size(), std::size_t(accepted));
        const auto refreshed = cloud.request("POST", "/auth/v1/token?grant_type=refresh_token",
                                             dump({{"refresh_token", bodyJson(session)["refresh_token"]}}), clientHeaders(cloud));
        QCOMPARE(refreshed.status, 200);
        QCOMPARE(cloud.request("GET", "/auth/v1/user", {}, clientHeaders(cloud, tokenOf(bodyJson(refreshed)))).status, 200);

        // A sign-up is held to the same bound.
        const auto signUp = cloud.request("POST", "/auth/v1/signup",
                                          dump({{"email", "bloated@corvanta.test"}, {"password", "bloated-pass1!"},
                                                {"data", {{"bio", std::string(54 * 1024, 'x')}}}}),
                                          clientHeaders(cloud));
        QCOMPARE(signUp.status, 400);
        JCOMPARE(bodyJson(signUp)["error_code"], "validation_failed");
    }

    void logoutEndsTheSession()
    {
        const Json kept = demoSession(cloud);
        const Json ended = demoSession(cloud);
        const auto out = cloud.request("POST", "/auth/v1/logout?scope=local", {}, clientHeaders(cloud, tokenOf(ended)));
        QCOMPARE(out.status, 204);

        const auto user = cloud.request("GET", "/auth/v1/user", {}, clientHeaders(cloud, tokenOf(ended)));
        QCOMPARE(user.status, 403);
        JCOMPARE(bodyJson(user)["error_code"], "session_not_found");
        const auto refresh = cloud.request("POST", "/auth/v1/token?grant_type=refresh_token",
                                           dump({{"refresh_token", ended["refresh_token"]}}), clientHeaders(cloud));
        QCOMPARE(refresh.status, 400);
        // A local sign-out leaves the other session alone.
        QCOMPARE(cloud.request("GET", "/auth/v1/user", {}, clientHeaders(cloud, tokenOf(kept))).status, 200);
    }

    void logHidesCredentials()
    {
        const Json session = demoSession(cloud);
        cloud.request("POST", "/auth/v1/token?grant_type=refresh_token",
                      dump({{"refresh_token", session["refresh_token"]}}), clientHeaders(cloud));
        cloud.request("GET", "/auth/v1/user?token=querysecret", {}, clientHeaders(cloud, tokenOf(session)));
        const QByteArray log = cloud.log();
        QVERIFY(log.contains("POST /auth/v1/token 200"));
        QVERIFY(log.contains("GET /auth/v1/user 200"));
        for (const QByteArray &secret : {tokenOf(session), QByteArray::fromStdString(session["refresh_token"]),
                                         QByteArray("corvanta-demo"), QByteArray("querysecret"), cloudSecret(cloud),
                                         keyOf(cloud)})
            QVERIFY2(!log.contains(secret), secret.constData());
    }

    void refusesToListenBeyondLoopback()
    {
        QProcess program;
        program.start(qEnvironmentVariable("CORVANTA_BUILD_DIR") + "/bin/corvanta-localcloud",
                      {"--host", "0.0.0.0", "--port", "0", "--data-dir", cloud.dataDir() + "/other"});
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 2);
        QVERIFY(program.readAllStandardError().contains("loopback"));
    }

private:
    static constexpr int kReuseIntervalSeconds = 2;

    LocalCloudProcess::Reply refresh(const std::string &token)
    {
        return cloud.request("POST", "/auth/v1/token?grant_type=refresh_token", dump({{"refresh_token", token}}),
                             clientHeaders(cloud));
    }

    LocalCloudProcess cloud{{"--refresh-token-reuse-interval", QString::number(kReuseIntervalSeconds)}};
};

QTEST_GUILESS_MAIN(TestLocalCloudAuth)
#include "test_localcloud_auth.moc"
