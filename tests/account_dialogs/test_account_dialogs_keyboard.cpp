#include <QTest>

#include <memory>

#include "account/password_reset/password_reset_dialog.h"
#include "account/sign_up/sign_up_dialog.h"
#include "dialog_window.h"
#include "fake_account_backend.h"
#include "focus_walk.h"

// The account dialogs walked with Tab alone: every control is a stop, in the order a person
// reads the dialog, and each stop shows the focus mark.
class TestAccountDialogsKeyboard : public QObject {
    Q_OBJECT

    std::unique_ptr<DialogWindow> w;
    std::shared_ptr<FakeAccountBackend> backend;
    std::shared_ptr<void> outcome;

    QQuickItem *item(const char *name) const { return w->find(QString::fromLatin1(name)); }

    // Opens the dialog of that row and waits until `shownItem` is drawn.
    void open(const QString &dialog, const char *shownItem)
    {
        if (dialog == "sign-up") {
            outcome = watch(showSignUpDialog(w->root, showDialogView(w->root, QStringLiteral("account/sign_up/SignUpDialog.qml")),
                                             QString(), backend));
        } else if (dialog == "password reset") {
            outcome = watch(showPasswordResetDialog(
                w->root, showDialogView(w->root, QStringLiteral("account/password_reset/PasswordResetDialog.qml")),
                QString(), backend));
        } else if (dialog == "password reset, code") {
            // Reached and sent with the keyboard; the code's first box takes the focus.
            outcome = watch(showPasswordResetDialog(
                w->root, showDialogView(w->root, QStringLiteral("account/password_reset/PasswordResetDialog.qml")),
                QStringLiteral("demo@corvanta.test"), backend));
            QTRY_VERIFY(item("resetRequestCode"));
            for (int i = 0; i < 4 && w->window->activeFocusItem() != item("resetRequestCode"); ++i)
                QTest::keyClick(w->window.get(), Qt::Key_Tab);
            QTest::keyClick(w->window.get(), Qt::Key_Return);
            QTRY_COMPARE(w->window->activeFocusItem(), item("codeBox0"));
        } else if (dialog == "password reset, new password") {
            open(QStringLiteral("password reset, code"), "codeBox0");
            w->type(QStringLiteral("482913"));
            QTRY_VERIFY(item("resetStep3"));
        } else if (dialog == "profile editor") {
            outcome = watch(editProfile(w->root, UserProfile{QStringLiteral("코르반타"), QStringLiteral("Email 로그인"), {}}, backend));
        } else if (dialog == "consent text") {
            open(QStringLiteral("sign-up"), "consentTerms");
            w->click(DialogWindow::findUnder(item("consentTerms"), QStringLiteral("consentView")));
        } else if (dialog == "terms") {
            outcome = watch(askDialogView(w->root, QStringLiteral("account/legal/TermsDialog.qml")));
        }
        QTRY_VERIFY2(item(shownItem), shownItem);
        QTest::qWait(250); // the opening transition
    }

private slots:
    void init()
    {
        w = std::make_unique<DialogWindow>();
        QVERIFY(w->ready());
        backend = std::make_shared<FakeAccountBackend>();
    }

    void cleanup()
    {
        w.reset();
        outcome.reset();
    }

    void everyControlIsAStopInReadingOrderAndShowsTheMark_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("stops");
        // "가입하기" waits for both required consents: until then it is no stop.
        QTest::newRow("sign-up") << "sign-up"
                                 << QStringList{"signUpClose", "signUpEmailField", "signUpPasswordField", "eyeToggle",
                                                "signUpConfirmField", "eyeToggle", "consentTerms", "consentView",
                                                "consentPrivacy", "consentView", "consentMarketing"};
        QTest::newRow("consent text") << "consent text" << QStringList{"consentNoticeConfirm"};
        QTest::newRow("password reset") << "password reset"
                                        << QStringList{"resetClose", "resetEmailField", "resetRequestCode"};
        // From the first code box, which the step focuses.
        QTest::newRow("password reset, code")
            << "password reset, code"
            << QStringList{"codeBox1", "codeBox2", "codeBox3", "codeBox4", "codeBox5", "resetVerify", "resetResend",
                           "resetBack", "resetClose", "codeBox0"};
        // The code's step ended with the focus in its last box, which the dialog took back.
        QTest::newRow("password reset, new password")
            << "password reset, new password"
            << QStringList{"resetBack", "resetClose", "resetPasswordField", "eyeToggle", "resetConfirmField", "eyeToggle",
                           "resetSubmit"};
        QTest::newRow("profile editor") << "profile editor"
                                        << QStringList{"profilePhotoBadge", "profileChangePhoto", "profileNameField",
                                                       "profileCancel", "profileSave"};
        QTest::newRow("terms") << "terms" << QStringList{"legalClose"};
    }

    void everyControlIsAStopInReadingOrderAndShowsTheMark()
    {
        QFETCH(QString, dialog);
        QFETCH(QStringList, stops);
        open(dialog, qPrintable(stops.first()));
        const QList<QQuickItem *> walked = tabWalk(w->window.get());
        QCOMPARE(objectNames(walked), stops);
        // The walk ended back on the first stop; round again, looking at each stop as drawn.
        for (QQuickItem *stop : walked) {
            QCOMPARE(w->window->activeFocusItem(), stop);
            QCOMPARE(focusMarkProblem(w->window.get(), stop), QString());
            if (stop->objectName() == QLatin1String("consentTerms"))
                QVERIFY(w->saveScreenshot(QStringLiteral("sign-up-keyboard-focus-on-consent.png")));
            QTest::keyClick(w->window.get(), Qt::Key_Tab);
        }
    }
};

QTEST_MAIN(TestAccountDialogsKeyboard)
#include "test_account_dialogs_keyboard.moc"
