#include <QTest>

#include "supabase/session.h"

using supabase::Json;
using supabase::Session;
using supabase::User;
using namespace std::chrono;

namespace {

const system_clock::time_point fixedNow{seconds(1'700'000'000)};

// A token whose payload is {"exp":<exp>} (the signature is never checked by the client).
std::string tokenExpiringAt(std::int64_t exp)
{
    const QByteArray payload = QByteArray::fromStdString(Json{{"exp", exp}}.dump())
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return "eyJhbGciOiJIUzI1NiJ9." + payload.toStdString() + ".sig";
}

} // namespace

class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void serialisationHasTheFixedKeysInOrder()
    {
        // Keys arrive shuffled, with extras the stored form does not keep and gaps it fills.
        const Json user = Json::parse(R"({
            "email": "kim@example.com", "id": "u1", "extra": 1, "aud": "authenticated",
            "user_metadata": {"name": "김"}, "app_metadata": {"provider": "email"},
            "is_anonymous": false, "role": "authenticated", "created_at": "2024-01-01T00:00:00Z",
            "identities": [{"provider": "email", "identity_data": {"sub": "u1"}, "id": "i1", "bogus": 2}, "skip"],
            "factors": [{"status": "verified", "id": "f1"}]
        })");
        Session session;
        session.accessToken = "at";
        session.expiresIn = 3600;
        session.expiresAt = 1'700'003'600;
        session.refreshToken = "rt";
        session.user = User(user);

        const std::string expected =
            R"({"access_token":"at","expires_in":3600,"expires_at":1700003600,"refresh_token":"rt",)"
            R"("token_type":"bearer","provider_token":null,"provider_refresh_token":null,"user":{)"
            R"("id":"u1","app_metadata":{"provider":"email"},"user_metadata":{"name":"김"},"aud":"authenticated",)"
            R"("confirmation_sent_at":null,"recovery_sent_at":null,"email_change_sent_at":null,"new_email":null,)"
            R"("invited_at":null,"action_link":null,"email":"kim@example.com","phone":null,)"
            R"("created_at":"2024-01-01T00:00:00Z","confirmed_at":null,"email_confirmed_at":null,)"
            R"("phone_confirmed_at":null,"last_sign_in_at":null,"role":"authenticated","updated_at":null,)"
            R"("identities":[{"id":"i1","user_id":null,"identity_data":{"sub":"u1"},"identity_id":null,)"
            R"("provider":"email","created_at":null,"last_sign_in_at":null,"updated_at":null}],)"
            R"("factors":[{"id":"f1","friendly_name":null,"factor_type":null,"status":"verified",)"
            R"("created_at":null,"updated_at":null}],"is_anonymous":false}})";
        QCOMPARE(session.toJson().dump(), expected);
    }

    void userWithoutListsSerialisesThemAsNull()
    {
        const Json out = User(Json{{"id", "u1"}, {"identities", "oops"}}).toJson();
        QVERIFY(out["identities"].is_null());
        QVERIFY(out["factors"].is_null());
        QVERIFY(out["is_anonymous"].is_null());
    }

    void storedFormReadsBackUnchanged()
    {
        Session session;
        session.accessToken = "at";
        session.tokenType = "bearer";
        session.expiresIn = 3600;
        session.expiresAt = 1'700'003'600;
        session.refreshToken = "rt";
        session.providerToken = "pt";
        session.providerRefreshToken = "prt";
        session.user = User(Json{{"id", "u1"}, {"identities", Json::array({Json{{"provider", "google"}}})}});

        const Json stored = session.toJson();
        const auto read = Session::fromJson(Json::parse(stored.dump()));
        QVERIFY(read);
        QCOMPARE(read->toJson().dump(), stored.dump());
        QCOMPARE(read->providerRefreshToken.value_or(""), std::string("prt"));
        QCOMPARE(read->user.identities().at(0).provider, std::string("google"));
    }

    void unusableSessionsAreRejected_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not an object") << R"(["access_token"])";
        QTest::newRow("no access token") << R"({"refresh_token":"rt","user":{"id":"u1"}})";
        QTest::newRow("empty access token") << R"({"access_token":"","user":{"id":"u1"}})";
        QTest::newRow("access token not text") << R"({"access_token":5,"user":{"id":"u1"}})";
        QTest::newRow("no user") << R"({"access_token":"at"})";
        QTest::newRow("user without id") << R"({"access_token":"at","user":{"email":"a@b"}})";
    }
    void unusableSessionsAreRejected()
    {
        QFETCH(QString, text);
        QVERIFY(!Session::fromJson(Json::parse(text.toStdString())));
    }

    void expiryTimeSource_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expiresAt"); // -1: none
        const std::string jwt = tokenExpiringAt(1'700'000'500);
        QTest::newRow("expires_at wins over the token")
            << QString::fromStdString(R"({"access_token":")" + jwt + R"(","expires_at":1700000900,"expires_in":60,"user":{"id":"u"}})")
            << qint64(1'700'000'900);
        QTest::newRow("token exp claim")
            << QString::fromStdString(R"({"access_token":")" + jwt + R"(","expires_in":60,"user":{"id":"u"}})")
            << qint64(1'700'000'500);
        QTest::newRow("now plus expires_in") << R"({"access_token":"opaque","expires_in":60,"user":{"id":"u"}})"
                                             << qint64(1'700'000'060);
        QTest::newRow("expires_in as text") << R"({"access_token":"opaque","expires_in":"60","user":{"id":"u"}})"
                                            << qint64(1'700'000'060);
        QTest::newRow("token that is no JWT, no expiry") << R"({"access_token":"a.b.c","user":{"id":"u"}})" << qint64(-1);
        QTest::newRow("expires_in too large") << R"({"access_token":"x","expires_in":9223372036854775807,"user":{"id":"u"}})"
                                              << qint64(-1);
        QTest::newRow("expires_at not a number") << R"({"access_token":"x","expires_at":{},"user":{"id":"u"}})"
                                                 << qint64(-1);
    }
    void expiryTimeSource()
    {
        QFETCH(QString, text);
        QFETCH(qint64, expiresAt);
        const auto session = Session::fromJson(Json::parse(text.toStdString()), fixedNow);
        QVERIFY(session);
        QCOMPARE(session->expiresAt.value_or(-1), expiresAt);
    }

    void expiresThirtySecondsEarly_data()
    {
        QTest::addColumn<qint64>("secondsLeft"); // relative to now; -1000000 marks "no expiry"
        QTest::addColumn<bool>("expired");
        QTest::newRow("20 s left") << qint64(20) << true;
        QTest::newRow("40 s left") << qint64(40) << false;
        QTest::newRow("exactly 30 s left") << qint64(30) << false;
        QTest::newRow("29 s left") << qint64(29) << true;
        QTest::newRow("already past") << qint64(-5) << true;
        QTest::newRow("no expiry time") << qint64(-1000000) << false;
    }
    void expiresThirtySecondsEarly()
    {
        QFETCH(qint64, secondsLeft);
        QFETCH(bool, expired);
        Session session;
        session.accessToken = "at";
        if (secondsLeft != -1000000)
            session.expiresAt = 1'700'000'000 + secondsLeft;
        QCOMPARE(session.isExpired(fixedNow), expired);
    }
};

QTEST_GUILESS_MAIN(SessionTest)
#include "test_session.moc"
