#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "backend_service.h"
#include "core/desktop_app.h"
#include "fake_host.h"
#include "local_cloud_process.h"
#include "login_form_state.h"

// The sign-in form against the local cloud, with the host's keychain faked in memory.
class TestLoginCloud : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalCloudProcess> cloud;
    std::unique_ptr<FakeHost> host;
    QTemporaryDir scratch;

    struct Outcome {
        QStringList homes;    // e-mails of the users the home page was opened for
        QStringList messages; // "title|message"
    };

    Outcome signIn(const QString &email, const QString &password)
    {
        LoginFormState state;
        Outcome outcome;
        connect(&state, &LoginFormState::homeRequested, this,
                [&outcome](const QVariantMap &user) { outcome.homes.append(user.value("email").toString()); });
        connect(&state, &LoginFormState::messageRequested, this,
                [&outcome](const QString &title, const QString &message) { outcome.messages.append(title + '|' + message); });
        state.setEmail(email);
        state.setPassword(password);
        state.signInWithEmail();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!state.busy(), 20000); }();
        return outcome;
    }

    // The sign-in page in a navigation stack, as the application shows it.
    struct Page {
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> root;
    };

    std::unique_ptr<Page> openPage()
    {
        auto page = std::make_unique<Page>();
        page->engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        page->window.resize(1280, 820);
        QQmlComponent component(&page->engine);
        component.setData("import QtQuick\nimport QtQuick.Controls.Basic\nimport Corvanta.App\n"
                          "StackView { objectName: \"navigator\"; width: 1280; height: 820; initialItem: LoginPage {} }",
                          QUrl(QStringLiteral("qrc:/login_cloud_test.qml")));
        QObject *created = component.beginCreate(page->engine.rootContext());
        if (!created)
            qFatal("%s", qPrintable(component.errorString()));
        page->root.reset(qobject_cast<QQuickItem *>(created));
        page->root->setParentItem(page->window.contentItem());
        component.completeCreate();
        page->window.show();
        return page;
    }

private slots:
    void initTestCase()
    {
        desktop_app::applyGlobalSettings();
        cloud = std::make_unique<LocalCloudProcess>();
        QVERIFY2(cloud->start(), qPrintable(cloud->errorString()));
        QVERIFY(BackendService::configureClient(cloud->baseUrl(), cloud->anonKey()));
        host = std::make_unique<FakeHost>();
        host->supportFolder = scratch.path();
    }

    void cleanupTestCase() { host.reset(); }

    void demoAccountSignsInAndIsStored()
    {
        const Outcome outcome = signIn(QStringLiteral("  demo@corvanta.test "), QStringLiteral("corvanta-demo"));
        QCOMPARE(outcome.messages, QStringList());
        QCOMPARE(outcome.homes, QStringList{QStringLiteral("demo@corvanta.test")});
        QVERIFY(host->storedSession().has_value());
    }

    void wrongPasswordShowsTheServersMessage()
    {
        const Outcome outcome = signIn(QStringLiteral("demo@corvanta.test"), QStringLiteral("wrong-password"));
        QCOMPARE(outcome.homes, QStringList());
        QCOMPARE(outcome.messages.size(), 1);
        const QStringList parts = outcome.messages.first().split('|');
        QCOMPARE(parts.first(), QStringLiteral("로그인 실패"));
        QVERIFY(!parts.last().isEmpty());
        QVERIFY(parts.last() != QStringLiteral("Supabase 연결을 확인하지 못했습니다."));
    }

    void storedSessionOpensTheHomePageWithoutAClick()
    {
        QVERIFY(host->storedSession().has_value());
        auto page = openPage();
        QTRY_COMPARE_WITH_TIMEOUT(page->root->property("depth").toInt(), 2, 20000);
        auto *home = page->root->findChild<QObject *>(QStringLiteral("homeScreenState"));
        QVERIFY(home);
        QCOMPARE(home->property("user").toMap().value(QStringLiteral("email")).toString(),
                 QStringLiteral("demo@corvanta.test"));
    }

    void unreadableStoredSessionLeavesTheFormIdleAndSilent()
    {
        host->keychain["supabase_session_json"] = "{not a session";
        auto page = openPage();
        auto *state = page->root->findChild<LoginFormState *>(QStringLiteral("loginFormState"));
        QVERIFY(state);
        QSignalSpy messages(state, &LoginFormState::messageRequested);
        QTest::qWait(1500);
        QCOMPARE(page->root->property("depth").toInt(), 1);
        QCOMPARE(messages.size(), 0);
        QVERIFY(!state->busy());
    }

    void serverDownShowsTheConnectionText()
    {
        cloud.reset();
        const Outcome outcome = signIn(QStringLiteral("demo@corvanta.test"), QStringLiteral("corvanta-demo"));
        QCOMPARE(outcome.homes, QStringList());
        QCOMPARE(outcome.messages, QStringList{QStringLiteral("로그인 실패|Supabase 연결을 확인하지 못했습니다.")});
    }
};

QTEST_MAIN(TestLoginCloud)
#include "test_login_cloud.moc"
