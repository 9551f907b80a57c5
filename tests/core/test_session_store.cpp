#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <set>
#include <vector>

#include "app_cloud.h"
#include "await.h"
#include "engine/platform_exception.h"
#include "cloud/backend_service.h"
#include "fake_host.h"
#include "local_cloud_process.h"

using supabase::Json;

namespace {

const QString kDemoEmail = QStringLiteral("demo@corvanta.test");
const QString kDemoPassword = QStringLiteral("corvanta-demo");

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    return keys;
}

} // namespace

class TestSessionStore : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalCloudProcess> cloud;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<QTemporaryDir> scratch;

    supabase::Auth &auth() { return BackendService::supabaseClient().auth(); }

    QString legacyPath() const { return host->supportFolder + QStringLiteral("/supabase_session.json"); }

    supabase::Session signIn()
    {
        const auto response = await(auth().signInWithPassword(kDemoEmail, kDemoPassword));
        if (!response.session)
            qFatal("the local cloud gave no session to the demo account");
        return *response.session;
    }

    // A refresh token that no current session uses any more: signing in twice leaves the
    // first session's token valid on the server while the second one is signed out.
    QString spareRefreshToken()
    {
        const supabase::Session spare = signIn();
        dropCurrentSession();
        return QString::fromStdString(spare.refreshToken.value_or(std::string()));
    }

    // Leaves the client without a current session while every earlier session stays valid.
    void dropCurrentSession()
    {
        signIn();
        await(auth().signOut());
    }

private slots:
    void initTestCase()
    {
        cloud = std::make_unique<LocalCloudProcess>();
        QVERIFY2(startAppCloud(*cloud), qPrintable(cloud->errorString()));
    }

    void init()
    {
        scratch = std::make_unique<QTemporaryDir>();
        host = std::make_unique<FakeHost>();
        // Not created yet: the store creates the folder itself.
        host->supportFolder = scratch->path() + QStringLiteral("/support/CORVANTA AI");
        cloud->control(QStringLiteral("reset"), "{}");
    }

    void cleanup()
    {
        if (auth().currentSession())
            await(auth().signOut());
        host.reset();
        scratch.reset();
    }

    void currentUserIsNullBeforeAnySignIn()
    {
        QVERIFY(!BackendService::currentUser());
        QVERIFY(!BackendService::configureClient(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("x")));
        const supabase::Session session = signIn();
        QCOMPARE(BackendService::currentUser()->id(), session.user.id());
    }

    void persistWritesTheClientsStoredFormAndDropsTheLegacyFile()
    {
        const supabase::Session session = signIn();
        writeFile(legacyPath(), "old");
        await(BackendService::persistSession(session));

        QVERIFY(!QFile::exists(legacyPath()));
        const auto stored = host->storedSession();
        QVERIFY(stored);
        QCOMPARE(*stored, session.toJson().dump());
        const Json json = Json::parse(*stored);
        QCOMPARE(keysOf(json), (QStringList{"access_token", "expires_in", "expires_at", "refresh_token", "token_type",
                                            "provider_token", "provider_refresh_token", "user"}));
        QCOMPARE(keysOf(json["user"]).mid(0, 5),
                 (QStringList{"id", "app_metadata", "user_metadata", "aud", "confirmation_sent_at"}));
        QCOMPARE(keysOf(json["user"]).last(), QStringLiteral("is_anonymous"));
        QCOMPARE(QString::fromStdString(json["refresh_token"].get<std::string>()),
                 QString::fromStdString(*session.refreshToken));
    }

    void persistIgnoresAFailingHost()
    {
        const supabase::Session session = signIn();
        host->keychainWrite = FakeHost::Answer::Error;
        host->supportAnswer = FakeHost::Answer::Error;
        await(BackendService::persistSession(session));
        QCOMPARE(host->keychainWrites, 1);
    }

    void guardRefreshesOnlyNearExpiry_data()
    {
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("20 s left: refreshed and stored") << 20 << true;
        QTest::newRow("40 s left: used unchanged") << 40 << false;
    }

    void guardRefreshesOnlyNearExpiry()
    {
        QFETCH(int, secondsLeft);
        QFETCH(bool, refreshed);
        QCOMPARE(cloud->control(QStringLiteral("token-ttl"), QByteArray("{\"seconds\":") + QByteArray::number(secondsLeft) + "}").status, 200);
        const supabase::Session before = signIn();
        QVERIFY(before.expiresAt);

        const auto session = await(BackendService::ensureValidSession());
        QVERIFY(session);
        QCOMPARE(session->refreshToken != before.refreshToken, refreshed);
        QCOMPARE(host->keychainWrites, refreshed ? 1 : 0);
        if (refreshed) {
            QCOMPARE(*host->storedSession(), session->toJson().dump());
            QCOMPARE(auth().currentSession()->accessToken, session->accessToken);
        }
    }

    // A page starts several cloud loads at once; their guards must not each spend the refresh
    // token (the service ends the whole session when it sees one used twice).
    void concurrentGuardsShareOneRefresh_data()
    {
        QTest::addColumn<bool>("inMemory");
        QTest::newRow("expired session in memory") << true;
        QTest::newRow("expired session only stored") << false;
    }

    void concurrentGuardsShareOneRefresh()
    {
        QFETCH(bool, inMemory);
        // A session 20 s from its end counts as expired; the refreshed ones last an hour.
        QCOMPARE(cloud->control(QStringLiteral("token-ttl"), "{\"seconds\":20}").status, 200);
        const supabase::Session before = signIn();
        QCOMPARE(cloud->control(QStringLiteral("token-ttl"), "{\"seconds\":3600}").status, 200);
        host->keychain["supabase_session_json"] = before.toJson().dump();
        if (!inMemory)
            dropCurrentSession();
        // The cloud writes its access line after answering: let the lines of earlier requests land.
        const auto tokenRequests = [this] {
            qsizetype seen = -1;
            for (qsizetype now = cloud->log().count("POST /auth/v1/token "); now != seen;
                 now = cloud->log().count("POST /auth/v1/token ")) {
                seen = now;
                QTest::qWait(100);
            }
            return seen;
        };
        const qsizetype requestsBefore = tokenRequests();

        std::vector<QCoro::Task<std::optional<supabase::Session>>> guards;
        for (int i = 0; i < 6; ++i)
            guards.push_back(BackendService::ensureValidSession());
        std::set<std::string> refreshTokens;
        for (auto &guard : guards) {
            const auto session = await(std::move(guard));
            QVERIFY(session);
            refreshTokens.insert(session->refreshToken.value_or(std::string()));
        }

        QCOMPARE(tokenRequests() - requestsBefore, qsizetype(1));
        QCOMPARE(refreshTokens.size(), std::size_t(1));
        QVERIFY(*refreshTokens.begin() != before.refreshToken.value_or(std::string()));
        // The service still honours the session: its new refresh token works.
        QVERIFY(await(auth().refreshSession(QString::fromStdString(*refreshTokens.begin()))).session);
    }

    void guardWithoutSessionRestoresFromTheStore()
    {
        const supabase::Session stored = signIn();
        host->keychain["supabase_session_json"] = stored.toJson().dump();
        dropCurrentSession();
        QVERIFY(!auth().currentSession());

        const auto session = await(BackendService::ensureValidSession());
        QVERIFY(session);
        QCOMPARE(session->accessToken, stored.accessToken);
        QCOMPARE(auth().currentSession()->accessToken, stored.accessToken);
    }

    void guardWithNothingStoredAnswersNull()
    {
        QVERIFY(!await(BackendService::ensureValidSession()));
        QCOMPARE(host->keychainWrites, 0);
        // Only the folder may appear.
        QVERIFY(QDir(host->supportFolder).exists());
        QVERIFY(!QFile::exists(legacyPath()));
    }

    void restoreHandlesWhateverIsStored_data()
    {
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<QString>("outcome"); // restored, cleared or untouched
        QTest::newRow("not JSON") << "garbage{" << "cleared";
        QTest::newRow("JSON but not a session: refresh token fallback")
            << R"({"refresh_token":"%SPARE%","junk":1})" << "restored";
        QTest::newRow("refresh token that is not text") << R"({"refresh_token":12})" << "cleared";
        QTest::newRow("empty refresh token") << R"({"refresh_token":""})" << "cleared";
        QTest::newRow("rejected refresh token") << R"({"refresh_token":"no-such-token"})" << "cleared";
        QTest::newRow("expired session without refresh token") << "%EXPIRED_NO_TOKEN%" << "cleared";
        QTest::newRow("expired session: recovery refreshes it") << "%EXPIRED%" << "restored";
        QTest::newRow("valid session") << "%VALID%" << "restored";
        QTest::newRow("blank text is nothing stored") << " \n" << "untouched";
    }

    void restoreHandlesWhateverIsStored()
    {
        QFETCH(QString, storedText);
        QFETCH(QString, outcome);
        if (storedText.contains(QStringLiteral("%SPARE%")))
            storedText.replace(QStringLiteral("%SPARE%"), spareRefreshToken());
        if (storedText.startsWith(QStringLiteral("%"))) {
            supabase::Session session = signIn();
            if (storedText == QStringLiteral("%EXPIRED_NO_TOKEN%")) {
                session.expiresAt = 1000;
                session.refreshToken.reset();
            } else if (storedText == QStringLiteral("%EXPIRED%")) {
                session.expiresAt = 1000;
            }
            dropCurrentSession();
            storedText = QString::fromStdString(session.toJson().dump());
        }
        QVERIFY(!auth().currentSession());
        host->keychain["supabase_session_json"] = storedText.toStdString();
        writeFile(legacyPath(), "legacy");

        const auto user = await(BackendService::restoreSessionFromStorage());
        QCOMPARE(user.has_value(), outcome == QStringLiteral("restored"));
        QCOMPARE(QFile::exists(legacyPath()), outcome == QStringLiteral("untouched"));
        if (outcome == QStringLiteral("restored")) {
            QCOMPARE(user->email(), kDemoEmail.toStdString());
            QVERIFY(auth().currentSession());
            QCOMPARE(*host->storedSession(), auth().currentSession()->toJson().dump());
        } else if (outcome == QStringLiteral("cleared")) {
            QVERIFY(!host->storedSession());
            QVERIFY(!auth().currentSession());
        } else {
            QCOMPARE(QString::fromStdString(*host->storedSession()), storedText);
            QCOMPARE(host->keychainWrites, 0);
        }
    }

    void readMovesTheLegacyFile_data()
    {
        QTest::addColumn<QByteArray>("legacyText");
        QTest::addColumn<QString>("keychainText"); // "<none>" for no item
        QTest::addColumn<int>("readAnswer");       // FakeHost::Answer for "read"
        QTest::addColumn<int>("writeAnswer");      // FakeHost::Answer for "write"
        QTest::addColumn<QString>("expected");     // "<null>" for none
        QTest::addColumn<int>("writes");
        QTest::addColumn<bool>("fileRemains");

        const int normal = int(FakeHost::Answer::Normal);
        const int error = int(FakeHost::Answer::Error);
        const QByteArray text = " {\"refresh_token\":\"r\"}\n";
        QTest::newRow("legacy text copied as read, then deleted")
            << text << "<none>" << normal << normal << QString::fromUtf8(text) << 1 << false;
        QTest::newRow("deleted even when the copy fails")
            << text << "<none>" << normal << error << QString::fromUtf8(text) << 1 << false;
        QTest::newRow("blank legacy file deleted without writing")
            << QByteArray(" \n\t ") << "<none>" << normal << normal << "<null>" << 0 << false;
        QTest::newRow("empty keychain value counts as absent")
            << text << "" << normal << normal << QString::fromUtf8(text) << 1 << false;
        QTest::newRow("failing keychain read counts as absent")
            << text << "<none>" << error << normal << QString::fromUtf8(text) << 1 << false;
        QTest::newRow("keychain wins; legacy file left alone")
            << text << "stored" << normal << normal << "stored" << 0 << true;
        QTest::newRow("nothing anywhere") << QByteArray() << "<none>" << normal << normal << "<null>" << 0 << false;
        QTest::newRow("malformed UTF-8 is a failed read")
            << QByteArray("\xff\xfe{") << "<none>" << normal << normal << "<null>" << 0 << true;
    }

    void readMovesTheLegacyFile()
    {
        QFETCH(QByteArray, legacyText);
        QFETCH(QString, keychainText);
        QFETCH(int, readAnswer);
        QFETCH(int, writeAnswer);
        QFETCH(QString, expected);
        QFETCH(int, writes);
        QFETCH(bool, fileRemains);

        if (!legacyText.isNull())
            writeFile(legacyPath(), legacyText);
        if (keychainText != QStringLiteral("<none>"))
            host->keychain["supabase_session_json"] = keychainText.toStdString();
        host->keychainRead = FakeHost::Answer(readAnswer);
        host->keychainWrite = FakeHost::Answer(writeAnswer);

        const auto result = await(BackendService::readStoredSession());
        QCOMPARE(result.value_or(QStringLiteral("<null>")), expected);
        QCOMPARE(host->keychainWrites, writes);
        QCOMPARE(QFile::exists(legacyPath()), fileRemains);
        if (writes && writeAnswer == int(FakeHost::Answer::Normal))
            QCOMPARE(QString::fromStdString(*host->storedSession()), QString::fromUtf8(legacyText));
    }

    void legacyFolderFallsBackUnderHome()
    {
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("HOME", scratch->path().toLocal8Bit());
        host->supportAnswer = FakeHost::Answer::Null;
        const QString path = await(SessionStore::legacySessionFile());
        qputenv("HOME", savedHome);
        QCOMPARE(path, scratch->path() + QStringLiteral("/.local/share/CORVANTA AI/supabase_session.json"));
        QVERIFY(QDir(scratch->path() + QStringLiteral("/.local/share/CORVANTA AI")).exists());
        QVERIFY(!QFile::exists(path));
    }

    void failingSupportFolderMakesTheReadNull()
    {
        host->supportAnswer = FakeHost::Answer::Error;
        using PlatformException = engine::PlatformException;
        QVERIFY_THROWS_EXCEPTION(PlatformException, await(SessionStore::legacySessionFile()));
        QVERIFY(!await(BackendService::readStoredSession()));
    }

    void clearNeverFails_data()
    {
        QTest::addColumn<int>("deleteAnswer");
        QTest::addColumn<int>("supportAnswer");
        QTest::addColumn<bool>("fileRemains");
        QTest::newRow("both places cleared") << int(FakeHost::Answer::Normal) << int(FakeHost::Answer::Normal) << false;
        QTest::newRow("keychain refuses") << int(FakeHost::Answer::Error) << int(FakeHost::Answer::Normal) << false;
        QTest::newRow("folder unknown") << int(FakeHost::Answer::Normal) << int(FakeHost::Answer::Error) << true;
    }

    void clearNeverFails()
    {
        QFETCH(int, deleteAnswer);
        QFETCH(int, supportAnswer);
        QFETCH(bool, fileRemains);
        host->keychain["supabase_session_json"] = "text";
        writeFile(legacyPath(), "legacy");
        host->keychainDelete = FakeHost::Answer(deleteAnswer);
        host->supportAnswer = FakeHost::Answer(supportAnswer);
        await(BackendService::clearStoredSession());
        QCOMPARE(host->storedSession().has_value(), deleteAnswer != int(FakeHost::Answer::Normal));
        QCOMPARE(QFile::exists(legacyPath()), fileRemains);
    }

    void keychainCallsReadTheChannelsAnswers()
    {
        host->keychainWrite = FakeHost::Answer::Null;
        QVERIFY(!await(SessionStore::keychainWrite(QStringLiteral("x"))));
        host->keychainWrite = FakeHost::Answer::Error;
        QVERIFY(!await(SessionStore::keychainWrite(QStringLiteral("x"))));
        host->keychainWrite = FakeHost::Answer::Normal;
        QVERIFY(await(SessionStore::keychainWrite(QStringLiteral("세션"))));
        QCOMPARE(await(SessionStore::keychainRead()), std::optional<QString>(QStringLiteral("세션")));
        host->keychainRead = FakeHost::Answer::Error;
        QVERIFY(!await(SessionStore::keychainRead()));
        host->keychainDelete = FakeHost::Answer::Error;
        await(SessionStore::keychainDelete());
    }

    void withoutHostHandlersEveryStoreStepFailsQuietly()
    {
        host.reset();
        engine::BinaryMessenger hostEnd;
        engine::BinaryMessenger appEnd;
        engine::BinaryMessenger::connect(hostEnd, appEnd);
        app_host::install(&appEnd, nullptr);
        QVERIFY(!await(BackendService::readStoredSession()));
        QVERIFY(!await(BackendService::restoreSessionFromStorage()));
        await(BackendService::clearStoredSession());
        QVERIFY(!await(BackendService::ensureValidSession()));
        host = std::make_unique<FakeHost>();
    }
};

QTEST_GUILESS_MAIN(TestSessionStore)
#include "test_session_store.moc"
#include "cloud/session_store.h"
