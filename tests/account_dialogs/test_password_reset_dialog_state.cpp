#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "fake_account_backend.h"
#include "account/password_reset/password_reset_dialog_state.h"

using supabase::Json;

// The password reset dialog's rules: the request bodies of the three actions, the six code
// boxes (typing, pasting, Backspace, where the focus goes), the steps and their errors.
class TestPasswordResetDialogState : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeAccountBackend> backend;
    std::unique_ptr<PasswordResetDialogState> state;
    std::unique_ptr<QSignalSpy> focus;

    void make(const QString &initialEmail)
    {
        state = std::make_unique<PasswordResetDialogState>(backend, initialEmail);
        focus = std::make_unique<QSignalSpy>(state.get(), &PasswordResetDialogState::focusRequested);
    }

    int lastFocus() const { return focus->isEmpty() ? -1 : focus->last().at(0).toInt(); }

    // Requests a code and lands on step 2 with empty boxes.
    void reachCodeStep()
    {
        state->requestCode();
        QTRY_COMPARE(state->step(), 2);
        backend->resetRequests.clear();
        focus->clear();
    }

    void reachPasswordStep()
    {
        reachCodeStep();
        state->onCodeChanged(0, QStringLiteral("123456"));
        QTRY_COMPARE(state->step(), 3);
        backend->resetRequests.clear();
    }

    static QStringList digits(const char *six)
    {
        QStringList boxes;
        for (const char *c = six; *c; ++c)
            boxes << (*c == '_' ? QString() : QString(QLatin1Char(*c)));
        return boxes;
    }

private slots:
    void init()
    {
        backend = std::make_shared<FakeAccountBackend>();
        make(QStringLiteral(" demo@corvanta.test "));
    }

    void cleanup()
    {
        focus.reset();
        state.reset();
        backend.reset();
    }

    void initialEmailIsFilledButNothingIsSent_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("field");
        QTest::newRow("valid") << "  demo@corvanta.test " << "demo@corvanta.test";
        QTest::newRow("invalid") << "demo@localhost" << "";
        QTest::newRow("blanks") << "  " << "";
    }

    void initialEmailIsFilledButNothingIsSent()
    {
        QFETCH(QString, initial);
        QFETCH(QString, field);
        make(initial);
        QCOMPARE(state->email(), field);
        QCOMPARE(state->step(), 1);
        QCOMPARE(state->stepLabel(), QStringLiteral("STEP 1 / 3"));
        QTest::qWait(20);
        QVERIFY(backend->resetRequests.empty());
    }

    void requestBodiesOfTheThreeActions()
    {
        state->setEmail(QStringLiteral("  demo@corvanta.test  "));
        state->requestCode();
        QTRY_COMPARE(state->step(), 2);
        state->onCodeChanged(0, QStringLiteral("482913"));
        QTRY_COMPARE(state->step(), 3);
        state->setPassword(QStringLiteral(" new pass1! "));
        state->setConfirm(QStringLiteral(" new pass1! "));
        state->resetPassword();
        QTRY_VERIFY(state->answer().has_value());
        QCOMPARE(backend->resetRequests.size(), size_t(3));
        // Keys in this order; the password as typed.
        QCOMPARE(backend->resetRequests[0].dump(), R"({"action":"request","email":"demo@corvanta.test"})");
        QCOMPARE(backend->resetRequests[1].dump(), R"({"action":"verify","email":"demo@corvanta.test","code":"482913"})");
        QCOMPARE(backend->resetRequests[2].dump(),
                 R"({"action":"reset","email":"demo@corvanta.test","code":"482913","password":" new pass1! "})");
        QCOMPARE(*state->answer(), QStringLiteral("demo@corvanta.test"));
    }

    void requestMovesToTheCodeStepWithEmptyBoxesAndFocusOnTheFirst()
    {
        QSignalSpy steps(state.get(), &PasswordResetDialogState::stepChanged);
        state->requestCode();
        QVERIFY(state->busy());
        QTRY_COMPARE(state->step(), 2);
        QVERIFY(!state->busy());
        QCOMPARE(state->stepLabel(), QStringLiteral("STEP 2 / 3"));
        QCOMPARE(state->codeDigits(), digits("______"));
        QCOMPARE(lastFocus(), 0);
        QCOMPARE(state->codeSentText(),
                 QStringLiteral("demo@corvanta.test 로 받은 6자리 인증번호를\n입력하면 비밀번호 재설정으로 이동합니다."));
    }

    void requestErrors_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("outcome"); // 0 not sent, 1 refused with a message, 2 refused without
        QTest::addColumn<QString>("error");
        QTest::newRow("invalid address") << "demo@localhost" << 0 << "올바른 이메일 주소를 입력해주세요.";
        QTest::newRow("server's message") << "demo@corvanta.test" << 1 << "가입되지 않은 이메일입니다.";
        QTest::newRow("no message") << "demo@corvanta.test" << 2 << "인증번호를 보내지 못했습니다.";
    }

    void requestErrors()
    {
        QFETCH(QString, email);
        QFETCH(int, outcome);
        QFETCH(QString, error);
        backend->resetAnswer = [outcome](const Json &) {
            return ActionResult{false, outcome == 1 ? std::optional(QStringLiteral("가입되지 않은 이메일입니다."))
                                                    : std::nullopt};
        };
        state->setEmail(email);
        state->requestCode();
        QTRY_VERIFY(!state->busy());
        QCOMPARE(state->errorText(), error);
        QCOMPARE(state->step(), 1);
        QCOMPARE(backend->resetRequests.size(), size_t(outcome == 0 ? 0 : 1));
        QCOMPARE(state->email(), email);
    }

    // What each change of a box does to the six boxes and the focus; "_" is an empty box.
    void codeBoxes_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("focusBox"); // -1: stays
        QTest::addColumn<bool>("verifies");
        QTest::newRow("one digit moves on") << "______" << 0 << "7" << "7_____" << 1 << false;
        QTest::newRow("one digit in the last box stays") << "12345_" << 5 << "6" << "123456" << -1 << true;
        QTest::newRow("a letter is dropped") << "______" << 2 << "x" << "______" << -1 << false;
        QTest::newRow("a letter beside a digit") << "______" << 0 << "a5" << "5_____" << 1 << false;
        QTest::newRow("emptied box") << "123___" << 2 << "" << "12____" << -1 << false;
        QTest::newRow("six pasted into the first") << "______" << 0 << "482913" << "482913" << 5 << true;
        QTest::newRow("pasted with blanks and dashes") << "______" << 0 << " 482-913 " << "482913" << 5 << true;
        QTest::newRow("four with a letter into box 3, first boxes filled")
            << "123___" << 3 << "45x67" << "123456" << 5 << true;
        QTest::newRow("four with a letter into box 3, first boxes empty")
            << "______" << 3 << "45x67" << "___456" << 5 << false;
        QTest::newRow("typed into a filled box") << "4_____" << 0 << "48" << "48____" << 1 << false;
        QTest::newRow("too many pasted into the first") << "______" << 0 << "12345678" << "123456" << 5 << true;
    }

    void codeBoxes()
    {
        QFETCH(QString, before);
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(int, focusBox);
        QFETCH(bool, verifies);
        reachCodeStep();
        for (int i = 0; i < 6; ++i) {
            if (before[i] != '_')
                state->onCodeChanged(i, QString(before[i]));
        }
        QCOMPARE(state->codeDigits(), digits(before.toLatin1().constData()));
        focus->clear();

        state->onCodeChanged(index, typed);
        QCOMPARE(state->codeDigits(), digits(after.toLatin1().constData()));
        QCOMPARE(lastFocus(), focusBox);
        QCOMPARE(state->busy(), verifies);
        QCOMPARE(backend->resetRequests.size(), size_t(verifies ? 1 : 0));
        if (verifies)
            QCOMPARE(backend->resetRequests[0].value("code", ""), after.toStdString());
    }

    void backspace_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("used");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("focusBox");
        QTest::newRow("empty box 4 empties box 3") << "1234__" << 4 << true << "123___" << 3;
        QTest::newRow("empty first box does nothing more") << "______" << 0 << false << "______" << -1;
        QTest::newRow("a filled box deletes its own digit") << "1234__" << 3 << false << "1234__" << -1;
    }

    void backspace()
    {
        QFETCH(QString, before);
        QFETCH(int, index);
        QFETCH(bool, used);
        QFETCH(QString, after);
        QFETCH(int, focusBox);
        reachCodeStep();
        for (int i = 0; i < 6; ++i) {
            if (before[i] != '_')
                state->onCodeChanged(i, QString(before[i]));
        }
        focus->clear();
        QCOMPARE(state->backspaceInBox(index), used);
        QCOMPARE(state->codeDigits(), digits(after.toLatin1().constData()));
        QCOMPARE(lastFocus(), focusBox);
    }

    void aSixthDigitDuringAVerificationStartsNoSecond()
    {
        reachCodeStep();
        state->onCodeChanged(0, QStringLiteral("123456"));
        QVERIFY(state->busy());
        state->onCodeChanged(5, QStringLiteral("67"));
        state->onCodeChanged(5, QStringLiteral("7"));
        state->verifyCode();
        QCOMPARE(backend->resetRequests.size(), size_t(1));
        QTRY_COMPARE(state->step(), 3);
    }

    void verifyErrors_data()
    {
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<int>("outcome"); // 0 not sent, 1 refused with a message, 2 refused without
        QTest::addColumn<QString>("error");
        QTest::newRow("five digits") << "12345_" << 0 << "6자리 인증번호를 입력해주세요.";
        QTest::newRow("server's message") << "123456" << 1 << "인증번호가 만료되었습니다. 다시 요청해주세요.";
        QTest::newRow("no message") << "123456" << 2 << "인증번호가 올바르지 않습니다.";
    }

    void verifyErrors()
    {
        QFETCH(QString, boxes);
        QFETCH(int, outcome);
        QFETCH(QString, error);
        reachCodeStep();
        backend->resetAnswer = [outcome](const Json &) {
            return ActionResult{false, outcome == 1 ? std::optional(QStringLiteral("인증번호가 만료되었습니다. 다시 요청해주세요."))
                                                    : std::nullopt};
        };
        // Typed into the boxes without the automatic check, then "확인".
        for (int i = 0; i < 5; ++i) {
            if (boxes[i] != '_')
                state->onCodeChanged(i, QString(boxes[i]));
        }
        if (boxes[5] != '_')
            state->onCodeChanged(5, QString(boxes[5]));
        else
            state->verifyCode();
        QTRY_VERIFY(!state->busy());
        QCOMPARE(state->errorText(), error);
        QCOMPARE(state->step(), 2);
        // The boxes keep their digits.
        QCOMPARE(state->codeDigits(), digits(boxes.toLatin1().constData()));
        QCOMPARE(backend->resetRequests.size(), size_t(outcome == 0 ? 0 : 1));
    }

    void resendKeepsTheBoxesWhileANewRequestEmptiesThem()
    {
        reachCodeStep();
        state->onCodeChanged(0, QStringLiteral("123"));
        state->resendCode();
        QVERIFY(state->resending());
        QCOMPARE(state->resendLabel(), QStringLiteral("다시 보내는 중..."));
        state->resendCode();
        QTRY_VERIFY(!state->resending());
        QCOMPARE(backend->resetRequests.size(), size_t(1));
        QCOMPARE(backend->resetRequests[0].value("action", ""), "request");
        QCOMPARE(state->codeDigits(), digits("123___"));
        QCOMPARE(state->step(), 2);

        state->goBack();
        QCOMPARE(state->step(), 1);
        QCOMPARE(state->codeDigits(), digits("123___"));
        state->requestCode();
        QTRY_COMPARE(state->step(), 2);
        QCOMPARE(state->codeDigits(), digits("______"));
    }

    void resendRefused_data()
    {
        QTest::addColumn<bool>("withMessage");
        QTest::addColumn<QString>("error");
        QTest::newRow("server's message") << true << "잠시 후 다시 요청해주세요.";
        QTest::newRow("no message") << false << "인증번호를 다시 보내지 못했습니다.";
    }

    void resendRefused()
    {
        QFETCH(bool, withMessage);
        QFETCH(QString, error);
        reachCodeStep();
        backend->resetAnswer = [withMessage](const Json &) {
            return ActionResult{false, withMessage ? std::optional(QStringLiteral("잠시 후 다시 요청해주세요.")) : std::nullopt};
        };
        state->resendCode();
        QTRY_VERIFY(!state->resending());
        QCOMPARE(state->errorText(), error);
        QCOMPARE(state->step(), 2);
    }

    void busyBlocksResendAndBack()
    {
        reachCodeStep();
        state->onCodeChanged(0, QStringLiteral("123456"));
        QVERIFY(state->busy());
        state->resendCode();
        state->goBack();
        QVERIFY(!state->resending());
        QCOMPARE(state->step(), 2);
        QTRY_COMPARE(state->step(), 3);
        QCOMPARE(backend->resetRequests.size(), size_t(1));
    }

    void backKeepsTheFieldsAndClearsTheError()
    {
        reachPasswordStep();
        state->setPassword(QStringLiteral("short"));
        state->resetPassword();
        QVERIFY(!state->errorText().isEmpty());
        state->goBack();
        QCOMPARE(state->step(), 2);
        QCOMPARE(state->errorText(), QString());
        QCOMPARE(state->codeDigits(), digits("123456"));
        QCOMPARE(state->password(), QStringLiteral("short"));
        state->goBack();
        state->goBack();
        QCOMPARE(state->step(), 1);
        QCOMPARE(state->email(), QStringLiteral("demo@corvanta.test"));
    }

    void ruleRowsFollowThePassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("length");
        QTest::addColumn<bool>("digit");
        QTest::addColumn<bool>("special");
        QTest::newRow("empty") << "" << false << false << false;
        QTest::newRow("seven letters") << "abcdefg" << false << false << false;
        QTest::newRow("eighth character") << "abcdefgh" << true << false << false;
        QTest::newRow("digit") << "abc1" << false << true << false;
        QTest::newRow("digits and exclamation marks") << "1234!!!!" << true << true << true;
    }

    void ruleRowsFollowThePassword()
    {
        QFETCH(QString, password);
        QFETCH(bool, length);
        QFETCH(bool, digit);
        QFETCH(bool, special);
        state->setPassword(password);
        QCOMPARE(state->lengthRuleMet(), length);
        QCOMPARE(state->digitRuleMet(), digit);
        QCOMPARE(state->specialRuleMet(), special);
    }

    void resetErrors_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<int>("outcome"); // 0 not sent, 1 refused with a message, 2 refused without
        QTest::addColumn<QString>("error");
        QTest::newRow("letters only") << "abcdefgh" << "abcdefgh" << 0 << "비밀번호는 8자 이상, 숫자, 특수문자를 포함해야 합니다.";
        QTest::newRow("confirmation differs") << "1234!!!!" << "1234!!!" << 0 << "비밀번호가 일치하지 않습니다.";
        QTest::newRow("server's message") << "1234!!!!" << "1234!!!!" << 1 << "비밀번호는 영문, 숫자, 특수문자를 포함해 8자 이상이어야 합니다.";
        QTest::newRow("no message") << "1234!!!!" << "1234!!!!" << 2 << "비밀번호를 변경하지 못했습니다.";
    }

    void resetErrors()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(int, outcome);
        QFETCH(QString, error);
        reachPasswordStep();
        backend->resetAnswer = [outcome](const Json &) {
            return ActionResult{false, outcome == 1 ? std::optional(QStringLiteral("비밀번호는 영문, 숫자, 특수문자를 포함해 8자 이상이어야 합니다."))
                                                    : std::nullopt};
        };
        QSignalSpy closing(state.get(), &PasswordResetDialogState::closeRequested);
        state->setPassword(password);
        state->setConfirm(confirm);
        state->resetPassword();
        QTRY_VERIFY(!state->busy());
        QCOMPARE(state->errorText(), error);
        QCOMPARE(state->step(), 3);
        QCOMPARE(closing.size(), 0);
        QCOMPARE(state->answer(), std::nullopt);
        QCOMPARE(backend->resetRequests.size(), size_t(outcome == 0 ? 0 : 1));
    }

    void successfulResetClosesWithTheTrimmedEmail()
    {
        reachPasswordStep();
        QSignalSpy closing(state.get(), &PasswordResetDialogState::closeRequested);
        state->setPassword(QStringLiteral("1234!!!!"));
        state->setConfirm(QStringLiteral("1234!!!!"));
        state->resetPassword();
        QVERIFY(state->busy());
        state->resetPassword();
        QTRY_COMPARE(closing.size(), 1);
        QCOMPARE(backend->resetRequests.size(), size_t(1));
        QCOMPARE(state->answer(), std::optional(QStringLiteral("demo@corvanta.test")));
    }

    void anAnswerAfterTheDialogIsGoneChangesNothing()
    {
        state->requestCode();
        QVERIFY(state->busy());
        focus.reset();
        state.reset();
        QTRY_COMPARE(backend->finished, 1);
        QTest::qWait(20);
    }
};

QTEST_GUILESS_MAIN(TestPasswordResetDialogState)
#include "test_password_reset_dialog_state.moc"
