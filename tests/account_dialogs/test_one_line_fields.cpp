#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "account/password_reset/password_reset_dialog.h"
#include "account/sign_up/sign_up_dialog.h"
#include "cloud/backend_service.h"
#include "dialog_window.h"
#include "fake_account_backend.h"
#include "fake_host.h"

// Every one-line field of the sign-in form and the account dialogs, pasted into as a user
// would (Ctrl+V): a line break, tab or other control character in the pasted text reaches
// neither the field nor what it hands on, except that a name's tab becomes a space. The cloud
// address never answers.
class TestOneLineFields : public QObject {
    Q_OBJECT

    QTcpServer silentCloud;
    QTemporaryDir scratch;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<DialogWindow> w;
    std::shared_ptr<FakeAccountBackend> backend;
    std::unique_ptr<QQuickItem> loginForm;

    QQuickItem *item(const QByteArray &name) const { return w->find(QString::fromLatin1(name)); }

    // Shows the form or dialog step that holds the field; answers the object that keeps the
    // field's value.
    QObject *open(const QByteArray &surface)
    {
        if (surface == "sign-in") {
            QQmlComponent component(w->engine.get());
            component.setData("import QtQuick\nimport Corvanta.App\nLoginForm { width: 640; height: 900 }",
                              QUrl(QStringLiteral("qrc:/one_line_fields_test.qml")));
            loginForm.reset(qobject_cast<QQuickItem *>(component.create(w->engine->rootContext())));
            if (!loginForm)
                return nullptr;
            loginForm->setParentItem(w->root);
            return loginForm->findChild<QObject *>(QStringLiteral("loginFormState"));
        }
        QByteArray dialogName;
        QByteArray ready;
        if (surface == "sign-up") {
            watch(showSignUpDialog(w->root, showDialogView(w->root, QStringLiteral("account/sign_up/SignUpDialog.qml")), QString(), backend));
            dialogName = "signUpDialog";
            ready = "signUpEmailField";
        } else if (surface == "profile") {
            watch(editProfile(w->root, UserProfile{QStringLiteral("코르반타"), QString(), std::nullopt}, backend));
            dialogName = "profileEditDialog";
            ready = "profileNameField";
        } else {
            watch(showPasswordResetDialog(w->root, showDialogView(w->root, QStringLiteral("account/password_reset/PasswordResetDialog.qml")),
                                          QStringLiteral("demo@corvanta.test"), backend));
            dialogName = "passwordResetDialog";
            ready = "resetEmailField";
        }
        if (!QTest::qWaitFor([&] { return item(ready) != nullptr; }, 5000))
            return nullptr;
        // The reset dialog's later steps: a code is sent, then this one is accepted.
        if (surface == "reset code" || surface == "reset password") {
            w->click(item("resetRequestCode"));
            if (!QTest::qWaitFor([&] { return item("codeBox0") && item("codeBox0")->hasActiveFocus(); }, 5000))
                return nullptr;
        }
        if (surface == "reset password") {
            w->type(QStringLiteral("482913"));
            if (!QTest::qWaitFor([&] { return item("resetPasswordField") != nullptr; }, 5000))
                return nullptr;
        }
        QObject *dialog = w->root->findChild<QObject *>(QString::fromLatin1(dialogName));
        return dialog ? dialog->property("dialogState").value<QObject *>() : nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(silentCloud.listen(QHostAddress::LocalHost));
        QVERIFY(BackendService::configureClient(QStringLiteral("http://127.0.0.1:%1").arg(silentCloud.serverPort()),
                                                QStringLiteral("anon")));
        host = std::make_unique<FakeHost>();
        host->supportFolder = scratch.path();
    }

    void init()
    {
        w = std::make_unique<DialogWindow>();
        QVERIFY(w->ready());
        backend = std::make_shared<FakeAccountBackend>();
    }

    void cleanup()
    {
        loginForm.reset();
        w.reset();
    }

    void cleanupTestCase() { host.reset(); }

    void aPastedControlCharacterIsDropped_data()
    {
        QTest::addColumn<QByteArray>("surface");
        QTest::addColumn<QByteArray>("field");
        // The property of the form's or dialog's state that the field feeds.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");

        const QString x = QStringLiteral("x\n");
        QTest::newRow("sign-in e-mail") << QByteArray("sign-in") << QByteArray("emailField") << QByteArray("email")
                                        << x << QStringLiteral("x");
        QTest::newRow("sign-in password") << QByteArray("sign-in") << QByteArray("passwordField")
                                          << QByteArray("password") << QStringLiteral("Abcdefg1!\r\n")
                                          << QStringLiteral("Abcdefg1!");
        QTest::newRow("sign-up e-mail") << QByteArray("sign-up") << QByteArray("signUpEmailField")
                                        << QByteArray("email") << x << QStringLiteral("x");
        QTest::newRow("sign-up password") << QByteArray("sign-up") << QByteArray("signUpPasswordField")
                                          << QByteArray("password") << QStringLiteral("Abcdefg1!\n")
                                          << QStringLiteral("Abcdefg1!");
        QTest::newRow("sign-up confirmation") << QByteArray("sign-up") << QByteArray("signUpConfirmField")
                                              << QByteArray("confirm") << x << QStringLiteral("x");
        QTest::newRow("reset e-mail") << QByteArray("reset e-mail") << QByteArray("resetEmailField")
                                      << QByteArray("email") << x << QStringLiteral("x");
        // A box keeps digits only, so the pasted character is one.
        QTest::newRow("reset code box") << QByteArray("reset code") << QByteArray("codeBox0")
                                        << QByteArray("codeText") << QStringLiteral("4\n") << QStringLiteral("4");
        QTest::newRow("reset new password") << QByteArray("reset password") << QByteArray("resetPasswordField")
                                            << QByteArray("password") << x << QStringLiteral("x");
        QTest::newRow("reset confirmation") << QByteArray("reset password") << QByteArray("resetConfirmField")
                                            << QByteArray("confirm") << x << QStringLiteral("x");
        QTest::newRow("profile name") << QByteArray("profile") << QByteArray("profileNameField")
                                      << QByteArray("name") << x << QStringLiteral("x");
        QTest::newRow("profile name over two lines with a tab")
            << QByteArray("profile") << QByteArray("profileNameField") << QByteArray("name")
            << QStringLiteral("첫줄\r\n둘째줄\u2028셋째\t탭") << QStringLiteral("첫줄둘째줄셋째 탭");
        // Tab moves the focus, so a pasted tab would make a password nobody can type; other
        // control characters draw nothing and cannot be typed either.
        QTest::newRow("sign-in password with a tab") << QByteArray("sign-in") << QByteArray("passwordField")
                                                     << QByteArray("password") << QStringLiteral("Abcdefg1!\t")
                                                     << QStringLiteral("Abcdefg1!");
        QTest::newRow("sign-in e-mail with control characters")
            << QByteArray("sign-in") << QByteArray("emailField") << QByteArray("email")
            << QStringLiteral("\u0001demo@\u001bcorvanta\u007f.test\u009b") << QStringLiteral("demo@corvanta.test");
        QTest::newRow("sign-up password with a tab") << QByteArray("sign-up") << QByteArray("signUpPasswordField")
                                                     << QByteArray("password") << QStringLiteral("Abcdefg1!\t")
                                                     << QStringLiteral("Abcdefg1!");
        QTest::newRow("sign-up confirmation with a tab") << QByteArray("sign-up") << QByteArray("signUpConfirmField")
                                                         << QByteArray("confirm") << QStringLiteral("\tAbcdefg1!")
                                                         << QStringLiteral("Abcdefg1!");
        QTest::newRow("reset new password with control characters")
            << QByteArray("reset password") << QByteArray("resetPasswordField") << QByteArray("password")
            << QStringLiteral("N3w\u0007-se\u0085cret\t") << QStringLiteral("N3w-secret");
        QTest::newRow("profile name with a bell and a tab")
            << QByteArray("profile") << QByteArray("profileNameField") << QByteArray("name")
            << QStringLiteral("코르\u0007반타\t팀") << QStringLiteral("코르반타 팀");
    }

    void aPastedControlCharacterIsDropped()
    {
        QFETCH(QByteArray, surface);
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, value);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);

        QObject *state = open(surface);
        QVERIFY(state);
        QQuickItem *input = item(field);
        QVERIFY(input);
        w->click(input);
        QTRY_VERIFY(input->hasActiveFocus());
        QTest::keyClick(w->window.get(), Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(w->window.get(), Qt::Key_V, Qt::ControlModifier);

        QTRY_COMPARE(input->property("text").toString(), kept);
        QCOMPARE(state->property(value.constData()).toString(), kept);
        // The cursor stands after what was pasted.
        QCOMPARE(input->property("cursorPosition").toInt(), kept.size());
    }
};

QTEST_MAIN(TestOneLineFields)
#include "test_one_line_fields.moc"
