#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <memory>

#include "account/password_reset/password_reset_dialog.h"
#include "dialog_window.h"
#include "fake_account_backend.h"

using supabase::Json;

// The password reset dialog as drawn and used with the keyboard: the three steps, the six
// code boxes with typing, pasting, Backspace and focus, the rule rows, back and close.
class TestPasswordResetDialogView : public QObject {
    Q_OBJECT

    std::unique_ptr<DialogWindow> w;
    std::shared_ptr<FakeAccountBackend> backend;

    ShowDialog reset() const { return showDialogView(w->root, QStringLiteral("account/password_reset/PasswordResetDialog.qml")); }
    QQuickItem *item(const QString &name) const { return w->find(name); }
    QQuickItem *item(const char *name) const { return w->find(QString::fromLatin1(name)); }
    QQuickItem *box(int index) const { return item(QStringLiteral("codeBox%1").arg(index)); }
    QObject *popup() const { return w->root->findChild<QObject *>(QStringLiteral("passwordResetDialog")); }
    QString text(const char *name) const { return item(name) ? item(name)->property("text").toString() : QString(); }

    QString boxes() const
    {
        QString shown;
        for (int i = 0; i < 6; ++i) {
            const QString digit = box(i)->property("text").toString();
            shown += digit.isEmpty() ? QStringLiteral("_") : digit;
        }
        return shown;
    }

    int focusedBox() const
    {
        for (int i = 0; i < 6; ++i) {
            if (box(i) && box(i)->hasActiveFocus())
                return i;
        }
        return -1;
    }

    std::shared_ptr<DialogOutcome<QString>> openAtCodeStep()
    {
        auto outcome = watch(showPasswordResetDialog(w->root, reset(), QStringLiteral("demo@corvanta.test"), backend));
        if (!QTest::qWaitFor([this] { return item("resetRequestCode") != nullptr; }, 5000))
            qWarning("the password reset dialog did not appear");
        w->click(item("resetRequestCode"));
        if (!QTest::qWaitFor([this] { return focusedBox() == 0; }, 5000))
            qWarning("the first code box did not take the focus");
        backend->resetRequests.clear();
        return outcome;
    }

private slots:
    void init()
    {
        w = std::make_unique<DialogWindow>();
        QVERIFY(w->ready());
        backend = std::make_shared<FakeAccountBackend>();
    }

    void cleanup() { w.reset(); }

    void firstStepSendsTheCodeRequest()
    {
        auto outcome = watch(showPasswordResetDialog(w->root, reset(), QStringLiteral("not an address"), backend));
        QTRY_VERIFY(item("resetEmailField"));
        QCOMPARE(text("resetEmailField"), QString());
        QCOMPARE(text("resetStepLabel"), QStringLiteral("STEP 1 / 3"));
        QVERIFY(!item("resetBack"));
        QCOMPARE(popup()->property("width").toReal(), 420.0);
        QVERIFY(w->saveScreenshot(QStringLiteral("reset-step1.png")));

        w->typeInto(item("resetEmailField"), QStringLiteral("demo@"));
        QTest::keyClick(w->window.get(), Qt::Key_Return);
        QTRY_COMPARE(text("dialogErrorText"), QStringLiteral("올바른 이메일 주소를 입력해주세요."));
        QVERIFY(w->saveScreenshot(QStringLiteral("reset-step1-error.png")));
        QVERIFY(backend->resetRequests.empty());

        w->type(QStringLiteral("corvanta.test"));
        QTest::keyClick(w->window.get(), Qt::Key_Return);
        QTRY_VERIFY(item("resetStep2"));
        QCOMPARE(backend->resetRequests.size(), size_t(1));
        QCOMPARE(backend->resetRequests[0].dump(), R"({"action":"request","email":"demo@corvanta.test"})");
        QTRY_COMPARE(focusedBox(), 0);
        QCOMPARE(text("resetStepLabel"), QStringLiteral("STEP 2 / 3"));
        QVERIFY(item("resetBack"));
        QCOMPARE(item("resetBack")->property("tip").toString(), QStringLiteral("뒤로"));
    }

    void typingMovesFromBoxToBoxAndBackspaceStepsBack()
    {
        auto outcome = openAtCodeStep();
        w->type(QStringLiteral("12"));
        QTRY_COMPARE(boxes(), QStringLiteral("12____"));
        QTRY_COMPARE(focusedBox(), 2);
        // A letter is not taken.
        QTest::keyClick(w->window.get(), 'a');
        QCOMPARE(boxes(), QStringLiteral("12____"));
        QCOMPARE(focusedBox(), 2);
        QVERIFY(w->saveScreenshot(QStringLiteral("reset-step2.png")));

        QTest::keyClick(w->window.get(), Qt::Key_Backspace);
        QTRY_COMPARE(focusedBox(), 1);
        QCOMPARE(boxes(), QStringLiteral("1_____"));
        QTest::keyClick(w->window.get(), Qt::Key_Backspace);
        QTRY_COMPARE(focusedBox(), 0);
        QCOMPARE(boxes(), QStringLiteral("______"));
        // In the empty first box Backspace does nothing more.
        QTest::keyClick(w->window.get(), Qt::Key_Backspace);
        QCOMPARE(focusedBox(), 0);
        QVERIFY(backend->resetRequests.empty());
    }

    void pastingSixDigitsVerifiesAtOnceAndAWrongCodeKeepsThem()
    {
        auto outcome = openAtCodeStep();
        backend->resetAnswer = [](const Json &body) {
            if (body.value("action", "") == "verify" && body.value("code", "") != "482913")
                return ActionResult{false, QStringLiteral("인증번호가 올바르지 않습니다. (1/5)")};
            return ActionResult::succeeded();
        };
        QGuiApplication::clipboard()->setText(QStringLiteral("111 222"));
        QTest::keyClick(w->window.get(), Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(boxes(), QStringLiteral("111222"));
        QTRY_COMPARE(focusedBox(), 5);
        QTRY_COMPARE(text("dialogErrorText"), QStringLiteral("인증번호가 올바르지 않습니다. (1/5)"));
        QCOMPARE(boxes(), QStringLiteral("111222"));
        QVERIFY(item("resetStep2"));
        QVERIFY(w->saveScreenshot(QStringLiteral("reset-step2-wrong-code.png")));

        // Pasting into the first box again replaces every digit.
        w->click(box(0));
        QTRY_COMPARE(focusedBox(), 0);
        QTest::keyClick(w->window.get(), Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(QStringLiteral("482913"));
        QTest::keyClick(w->window.get(), Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY(item("resetStep3"));
        QCOMPARE(backend->resetRequests.size(), size_t(2));
        QCOMPARE(backend->resetRequests[1].value("code", ""), "482913");
    }

    void thirdStepRulesAndTheReset()
    {
        auto outcome = openAtCodeStep();
        w->type(QStringLiteral("482913"));
        QTRY_VERIFY(item("resetStep3"));
        w->typeInto(item("resetPasswordField"), QStringLiteral("abcdefg"));
        QVERIFY(!item("ruleLength")->property("met").toBool());
        QTest::keyClick(w->window.get(), '1');
        QVERIFY(item("ruleLength")->property("met").toBool());
        QVERIFY(item("ruleDigit")->property("met").toBool());
        QVERIFY(!item("ruleSpecial")->property("met").toBool());
        QVERIFY(w->saveScreenshot(QStringLiteral("reset-step3.png")));
        QTest::keyClick(w->window.get(), '!');
        QVERIFY(item("ruleSpecial")->property("met").toBool());

        w->typeInto(item("resetConfirmField"), QStringLiteral("abcdefg1"));
        QTest::keyClick(w->window.get(), Qt::Key_Return);
        QTRY_COMPARE(text("dialogErrorText"), QStringLiteral("비밀번호가 일치하지 않습니다."));
        QTest::keyClick(w->window.get(), '!');
        backend->delay = std::chrono::milliseconds(300);
        w->click(item("resetSubmit"));
        QTRY_VERIFY(DialogWindow::findUnder(item("resetSubmit"), QStringLiteral("buttonProgress")));
        QVERIFY(!item("resetBack")->isEnabled());
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->value, std::optional(QStringLiteral("demo@corvanta.test")));
        QCOMPARE(backend->resetRequests.back().dump(),
                 R"({"action":"reset","email":"demo@corvanta.test","code":"482913","password":"abcdefg1!"})");
        QTRY_VERIFY(!popup());
    }

    void backStepsKeepTheBoxes()
    {
        auto outcome = openAtCodeStep();
        w->type(QStringLiteral("482913"));
        QTRY_VERIFY(item("resetStep3"));
        w->click(item("resetBack"));
        QTRY_VERIFY(item("resetStep2"));
        QCOMPARE(boxes(), QStringLiteral("482913"));
        w->click(item("resetBack"));
        QTRY_VERIFY(item("resetStep1"));
        QCOMPARE(text("resetEmailField"), QStringLiteral("demo@corvanta.test"));
        w->clickAt(QPointF(10, 10));
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->value, std::nullopt);
    }
};

QTEST_MAIN(TestPasswordResetDialogView)
#include "test_password_reset_dialog_view.moc"
