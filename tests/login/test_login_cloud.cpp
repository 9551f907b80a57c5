#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app_cloud.h"
#include "cloud/backend_service.h"
#include "desktop_app.h"
#include "fake_host.h"
#include "local_cloud_process.h"
#include "account/sign_in/login_form_state.h"
#include "base/navigator.h"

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
        Navigator navigator(nullptr);
        state.setNavigator(&navigator);
        Outcome outcome;
        connect(&navigator, &Navigator::pageChanged, this,
                [&] { outcome.homes.append(navigator.user().value("email").toString()); });
        connect(&state, &LoginFormState::messageDialogRequested, this, [&outcome](DialogRequest *request) {
            outcome.messages.append(request->title() + '|' + request->message());
        });
        state.setEmail(email);
        state.setPassword(password);
        state.signInWithEmail();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!state.busy(), 20000); }();
        return outcome;
    }

    // The application's root view (gate, then the sign-in page), as the window shows it.
    struct Page {
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QQuickItem> root;
        QQuickItem *stack() const { return root->findChild<QQuickItem *>(QStringLiteral("pageStack")); }
    };

    std::unique_ptr<Page> openPage()
    {
        auto page = std::make_unique<Page>();
        page->window.resize(1280, 820);
        QString error;
        page->root.reset(desktop_app::createRootView(&page->engine, &page->window, &error));
        if (!page->root)
            qFatal("%s", qPrintable(error));
        page->window.show();
        // The gate's check comes first; the sign-in page follows.
        const auto formShown = [&] { return page->root->findChild<LoginFormState *>(QStringLiteral("loginFormState")); };
        if (!QTest::qWaitFor([&] { return formShown() != nullptr; }, 10000))
            qFatal("the sign-in page did not appear");
        return page;
    }

private slots:
    void initTestCase()
    {
        desktop_app::applyGlobalSettings();
        cloud = std::make_unique<LocalCloudProcess>();
        QVERIFY2(startAppCloud(*cloud), qPrintable(cloud->errorString()));
        host = std::make_unique<FakeHost>();
        host->supportFolder = scratch.path();
    }

    void cleanupTestCase() { host.reset(); }

    void cleanup()
    {
        Navigator::instance()->returnToSignIn();
        // A message dialog still asked of a form that is gone is answered on a later turn: let
        // that come before the next case, or the end.
        QCoreApplication::sendPostedEvents();
    }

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
        QTRY_COMPARE_WITH_TIMEOUT(page->stack()->property("depth").toInt(), 2, 20000);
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
        QSignalSpy messages(state, &LoginFormState::messageDialogRequested);
        QTest::qWait(1500);
        QCOMPARE(page->stack()->property("depth").toInt(), 1);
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
