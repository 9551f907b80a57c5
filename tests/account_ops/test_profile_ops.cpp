#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app_cloud.h"
#include "account_host.h"
#include "account_test_support.h"
#include "engine/platform_exception.h"
#include "supabase/errors.h"

using supabase::AuthException;
using supabase::Json;

class TestProfileOps : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalCloudProcess> cloud;
    std::unique_ptr<AccountHost> host;
    QTemporaryDir files;
    int accounts = 0;

    supabase::Auth &auth() { return BackendService::supabaseClient().auth(); }

    // Signs in a new confirmed account, which has no profile row yet.
    supabase::User signInFreshAccount()
    {
        const QString email = QStringLiteral("profile%1@corvanta.test").arg(++accounts);
        if (!createConfirmedAccount(*cloud, email, QStringLiteral("Passw0rd!")))
            qFatal("the local cloud did not confirm a new account");
        return *await(BackendService::signInWithEmail(email, QStringLiteral("Passw0rd!"))).user;
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write a test picture");
        return path;
    }

    static QByteArray encoded(const char *format)
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(files.isValid());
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

    void profileChangesNeedASignedInUser()
    {
        const QString needed = QStringLiteral("로그인이 필요합니다.");
        try {
            await(BackendService::upsertUserProfile(QStringLiteral("이름"), std::nullopt));
            QFAIL("saved without a session");
        } catch (const AuthException &error) {
            QCOMPARE(QString::fromStdString(error.message()), needed);
            QVERIFY(!error.statusCode() && !error.code());
        }
        try {
            await(BackendService::pickAndUploadProfileImage());
            QFAIL("picked without a session");
        } catch (const AuthException &error) {
            QCOMPARE(QString::fromStdString(error.message()), needed);
        }
        QCOMPARE(host->chooser->asked, 0);
    }

    void savingTheProfileWritesTheRowAndTheMetadata()
    {
        const supabase::User user = signInFreshAccount();
        QVERIFY(!await(BackendService::fetchUserProfile(user)));

        const QString picture = QStringLiteral("https://cdn.example.com/a.png");
        const supabase::User saved =
            await(BackendService::upsertUserProfile(QStringLiteral("  새 이름 "), QStringLiteral(" ") + picture + QStringLiteral("  ")));
        const Json metadata = saved.userMetadata();
        for (const char *key : {"display_name", "full_name", "name"})
            QVERIFY2(metadata[key] == Json("새 이름"), key);
        for (const char *key : {"avatar_url", "picture", "profile_image_url"})
            QVERIFY2(metadata[key] == Json(picture.toStdString()), key);

        const auto row = await(BackendService::fetchUserProfile(user));
        QVERIFY(row);
        QVERIFY(*row == (Json{{"display_name", "새 이름"}, {"avatar_url", picture.toStdString()}, {"email", user.email()}}));
    }

    void savingWithoutAPictureKeepsTheOneThereIs_data()
    {
        QTest::addColumn<std::optional<QString>>("picture");
        QTest::newRow("none") << std::optional<QString>();
        QTest::newRow("blank") << std::optional<QString>(QStringLiteral("   "));
    }

    void savingWithoutAPictureKeepsTheOneThereIs()
    {
        QFETCH(std::optional<QString>, picture);
        const supabase::User user = signInFreshAccount();
        const std::string earlier = "https://cdn.example.com/earlier.jpg";
        await(BackendService::upsertUserProfile(QStringLiteral("처음"), QString::fromStdString(earlier)));

        const supabase::User saved = await(BackendService::upsertUserProfile(QStringLiteral("다음"), picture));
        QVERIFY(saved.userMetadata()["name"] == Json("다음"));
        QVERIFY(saved.userMetadata()["avatar_url"] == Json(earlier));
        QVERIFY(saved.userMetadata()["picture"] == Json(earlier));
        QVERIFY((*await(BackendService::fetchUserProfile(user)))["avatar_url"] == Json(earlier));
    }

    void aPickedPictureIsStoredUnderTheTypeItIsServedWith_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("png") << "face.png" << encoded("PNG") << "png" << QByteArray("image/png");
        QTest::newRow("jpeg") << "face.jpeg" << encoded("JPG") << "jpg" << QByteArray("image/jpeg");
        QTest::newRow("upper-case JPG") << "FACE.JPG" << encoded("JPG") << "jpg" << QByteArray("image/jpeg");
    }

    void aPickedPictureIsStoredUnderTheTypeItIsServedWith()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, extension);
        QFETCH(QByteArray, contentType);
        const supabase::User user = signInFreshAccount();
        host->chooser->path = writeFile(fileName, bytes);

        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const auto address = await(BackendService::pickAndUploadProfileImage());
        QVERIFY(address);
        const QString prefix = cloud->baseUrl() + QStringLiteral("/storage/v1/object/public/avatars/");
        QVERIFY2(address->startsWith(prefix), qPrintable(*address));
        const auto name = QRegularExpression(QStringLiteral("^%1/avatar_(\\d+)\\.%2$")
                                                 .arg(QString::fromStdString(user.id()), extension))
                              .match(address->mid(prefix.size()));
        QVERIFY2(name.hasMatch(), qPrintable(*address));
        QVERIFY(name.captured(1).toLongLong() >= before);

        const auto stored = cloud->request("GET", address->mid(cloud->baseUrl().size()));
        QCOMPARE(stored.status, 200);
        QCOMPARE(stored.header("Content-Type"), contentType);
        QCOMPARE(stored.body, bytes);
    }

    void aCancelledPickUploadsNothing()
    {
        signInFreshAccount();
        host->chooser->path.reset();
        const qsizetype logged = cloud->log().size();
        QCOMPARE(await(BackendService::pickAndUploadProfileImage()), std::optional<QString>());
        QCOMPARE(host->chooser->asked, 1);
        QVERIFY(!cloud->log().mid(logged).contains("/storage/"));
    }

    void anUnreadablePickFails()
    {
        signInFreshAccount();
        host->chooser->path = writeFile(QStringLiteral("empty.png"), QByteArray());
        try {
            await(BackendService::pickAndUploadProfileImage());
            QFAIL("an empty file was uploaded");
        } catch (const AuthException &error) {
            QCOMPARE(QString::fromStdString(error.message()), QStringLiteral("프로필 사진을 읽지 못했습니다."));
        }
        host->chooser->path = files.filePath(QStringLiteral("missing.png"));
        try {
            await(BackendService::pickAndUploadProfileImage());
            QFAIL("a missing file was uploaded");
        } catch (const engine::PlatformException &error) {
            QCOMPARE(error.code(), std::string("profile_image_read_failed"));
        }
    }
};

QTEST_MAIN(TestProfileOps)
#include "test_profile_ops.moc"
