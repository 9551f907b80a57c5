#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "cloud/backend_service.h"
#include "desktop_app.h"
#include "dialog_window.h"
#include "fake_host.h"
#include "account/sign_in/login_form_state.h"

// The sign-in page's two links open the real dialogs over the window, seeded with the form's
// e-mail. The cloud address accepts connections and never answers.
class TestLoginOpensDialogs : public QObject {
    Q_OBJECT

    QTcpServer silentCloud;
    QTemporaryDir scratch;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *root = nullptr;

    QQuickItem *item(const char *name) const { return DialogWindow::findUnder(window->contentItem(), QString::fromLatin1(name)); }
    LoginFormState *formState() const { return root->findChild<LoginFormState *>(QStringLiteral("loginFormState")); }

    void click(QQuickItem *target) const
    {
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(silentCloud.listen(QHostAddress::LocalHost));
        QVERIFY(BackendService::configureClient(QStringLiteral("http://127.0.0.1:%1").arg(silentCloud.serverPort()),
                                                QStringLiteral("anon")));
        host = std::make_unique<FakeHost>();
        host->supportFolder = scratch.path();
        desktop_app::applyGlobalSettings();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        window = std::make_unique<QQuickWindow>();
        window->resize(1560, 980);
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport QtQuick.Controls.Basic\nimport Corvanta.App\n"
                          "StackView { objectName: \"navigator\"; initialItem: LoginPage {} }",
                          QUrl(QStringLiteral("qrc:/login_opens_dialogs_test.qml")));
        QObject *created = component.beginCreate(engine->rootContext());
        QVERIFY2(created, qPrintable(component.errorString()));
        root = qobject_cast<QQuickItem *>(created);
        root->setParentItem(window->contentItem());
        component.completeCreate();
        root->setSize(window->size());
        window->show();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QVERIFY(formState());
    }

    void cleanupTestCase()
    {
        delete root;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
        engine.reset();
        host.reset();
    }

    // Opened with the mouse, or reached with Tab and pressed with Space or Enter.
    void linksOpenTheDialogsWithTheFormsEmail_data()
    {
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("close");
        QTest::addColumn<int>("key"); // 0: a click
        const QList<std::pair<const char *, int>> ways{{"click", 0}, {"Space", Qt::Key_Space}, {"Return", Qt::Key_Return}};
        for (const auto &[how, key] : ways) {
            QTest::addRow("계정 만들기, %s", how) << QByteArray("signUpLink") << QByteArray("signUpEmailField")
                                                 << QByteArray("signUpClose") << key;
            QTest::addRow("비밀번호 찾기, %s", how) << QByteArray("passwordResetLink") << QByteArray("resetEmailField")
                                                   << QByteArray("resetClose") << key;
        }
    }

    void linksOpenTheDialogsWithTheFormsEmail()
    {
        QFETCH(QByteArray, link);
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, close);
        QFETCH(int, key);
        formState()->setEmail(QStringLiteral("  demo@corvanta.test "));
        if (key == 0) {
            click(item(link.constData()));
        } else {
            item("appleButton")->forceActiveFocus();
            for (int i = 0; i < 3 && !item(link.constData())->hasActiveFocus(); ++i)
                QTest::keyClick(window.get(), Qt::Key_Tab);
            QVERIFY(item(link.constData())->hasActiveFocus());
            QTest::keyClick(window.get(), Qt::Key(key));
        }
        QTRY_VERIFY(item(field.constData()));
        QCOMPARE(item(field.constData())->property("text").toString(), QStringLiteral("demo@corvanta.test"));
        // Drawn in window coordinates, over the scaled page.
        QQuickItem *fieldItem = item(field.constData());
        QCOMPARE(fieldItem->window(), window.get());
        click(item(close.constData()));
        QTRY_VERIFY(!item(field.constData()));
        // Closed without an answer: the form is as it was and shows nothing.
        QCOMPARE(formState()->email(), QStringLiteral("  demo@corvanta.test "));
    }
};

QTEST_MAIN(TestLoginOpensDialogs)
#include "test_login_opens_dialogs.moc"
