#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "fake_account_backend.h"
#include "account/sign_up/sign_up_dialog_state.h"

using namespace std::chrono_literals;

// The sign-up dialog's rules: the debounced availability check, the password hint, the order
// of the submit checks, the sign-up and resend calls, and what the dialog hands back.
class TestSignUpDialogState : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeAccountBackend> backend;
    std::unique_ptr<ManualScheduler> timers;
    std::unique_ptr<SignUpDialogState> state;

    void make(const QString &initialEmail = QString())
    {
        state = std::make_unique<SignUpDialogState>(backend, initialEmail, timers->scheduler());
    }

    // A form that passes every check.
    void fillValidForm()
    {
        state->setEmail(QStringLiteral("  new@corvanta.test "));
        state->setPassword(QStringLiteral("secret12!"));
        state->setConfirm(QStringLiteral("secret12!"));
        state->setAgreeTerms(true);
        state->setAgreePrivacy(true);
    }

    void checkNow()
    {
        timers->runPending();
        QTRY_VERIFY(!state->checkingEmail());
    }

private slots:
    void init()
    {
        backend = std::make_shared<FakeAccountBackend>();
        timers = std::make_unique<ManualScheduler>();
        make();
    }

    void cleanup()
    {
        state.reset();
        timers.reset();
        backend.reset();
    }

    void initialEmail_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("field");
        QTest::newRow("blanks only") << "   " << "";
        QTest::newRow("invalid") << "user@localhost" << "";
        QTest::newRow("valid with blanks") << "  demo@corvanta.test " << "demo@corvanta.test";
    }

    void initialEmail()
    {
        QFETCH(QString, initial);
        QFETCH(QString, field);
        make(initial);
        QCOMPARE(state->email(), field);
        const auto pending = timers->pending();
        QCOMPARE(pending.size(), field.isEmpty() ? size_t(0) : size_t(1));
        if (field.isEmpty())
            return;
        QCOMPARE(pending[0]->delay, 500ms);
        checkNow();
        QCOMPARE(backend->registeredRequests, QStringList{field});
        QCOMPARE(state->emailStatus(), QStringLiteral("ok"));
    }

    void typingSendsOneCheckAfterThePause()
    {
        for (const char *text : {"a@b.co", "a@b.com", "ab@b.com", "abc@b.com", " abcd@b.com "})
            state->setEmail(QString::fromLatin1(text));
        // Every change replaced the waiting check.
        QCOMPARE(timers->entries.size(), size_t(5));
        QCOMPARE(timers->pending().size(), size_t(1));
        QVERIFY(backend->registeredRequests.isEmpty());
        checkNow();
        QCOMPARE(backend->registeredRequests, QStringList{QStringLiteral("abcd@b.com")});
    }

    void anAddressWithoutATopLevelNeverStartsACheck()
    {
        for (const char *text : {"a", "a@", "a@b", "a@b.", "a@b.c"})
            state->setEmail(QString::fromLatin1(text));
        QVERIFY(timers->pending().empty());
    }

    void statusLineFollowsTheCheck_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tone");
        QTest::newRow("free") << false << "ok" << "✓ 사용 가능한 이메일입니다." << "success";
        QTest::newRow("taken") << true << "taken" << "이미 가입된 이메일입니다." << "error";
    }

    void statusLineFollowsTheCheck()
    {
        QFETCH(bool, registered);
        QFETCH(QString, status);
        QFETCH(QString, text);
        QFETCH(QString, tone);
        backend->registeredAnswer = [registered](const QString &) { return registered; };
        state->setEmail(QStringLiteral("user@corvanta.test"));
        QCOMPARE(state->emailStatusText(), QString());
        timers->runPending();
        QVERIFY(state->checkingEmail());
        QCOMPARE(state->emailStatusText(), QStringLiteral("이메일 확인 중..."));
        QCOMPARE(state->emailStatusTone(), QStringLiteral("muted"));
        QTRY_VERIFY(!state->checkingEmail());
        QCOMPARE(state->emailStatus(), status);
        QCOMPARE(state->emailStatusText(), text);
        QCOMPARE(state->emailStatusTone(), tone);

        // Any change clears the status and the error line.
        state->submit();
        QVERIFY(!state->errorText().isEmpty());
        state->setEmail(QStringLiteral("user@corvanta.tes"));
        QCOMPARE(state->emailStatus(), QString());
        QCOMPARE(state->emailStatusText(), QString());
        QCOMPARE(state->errorText(), QString());
    }

    void anAnswerForAReplacedAddressIsDropped()
    {
        backend->registeredAnswer = [](const QString &email) { return email == QLatin1String("taken@corvanta.test"); };
        state->setEmail(QStringLiteral("taken@corvanta.test"));
        timers->runPending();
        QVERIFY(state->checkingEmail());
        // Changed while the check runs: the old address's answer must not mark the new one.
        state->setEmail(QStringLiteral("taken@corvanta.te"));
        QVERIFY(!state->checkingEmail());
        QTRY_COMPARE(backend->finished, 1);
        QCOMPARE(state->emailStatus(), QString());
        checkNow();
        QCOMPARE(state->emailStatus(), QStringLiteral("ok"));
    }

    void passwordHintFollowsEveryKeystroke_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tone");
        const QString rule = QStringLiteral("영문·숫자·특수문자 포함 8자 이상");
        QTest::newRow("empty") << "" << rule << "muted";
        QTest::newRow("letters and digits, no special") << "abcdefg1" << rule << "error";
        QTest::newRow("with an exclamation mark") << "abcdefg1!" << "✓ 사용 가능한 비밀번호입니다." << "success";
    }

    void passwordHintFollowsEveryKeystroke()
    {
        QFETCH(QString, password);
        QFETCH(QString, text);
        QFETCH(QString, tone);
        state->setPassword(password);
        QCOMPARE(state->passwordHintText(), text);
        QCOMPARE(state->passwordHintTone(), tone);
    }

    // The checks run in order; the first that fails is the one shown, and nothing is sent.
    void submitChecksInOrder_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("consents");
        QTest::addColumn<QString>("error");
        const QString good = QStringLiteral("secret12!");
        QTest::newRow("bad e-mail before everything")
            << "user@localhost" << false << "short" << "other" << false << "올바른 이메일 주소를 입력해주세요.";
        QTest::newRow("taken before the password")
            << "user@corvanta.test" << true << "short" << "other" << false << "이미 가입된 이메일입니다.";
        QTest::newRow("password rule before the confirmation")
            << "user@corvanta.test" << false << "abcdefgh" << "other" << true
            << "비밀번호는 영문, 숫자, 특수문자를 포함해 8자 이상이어야 합니다.";
        QTest::newRow("confirmation compared untrimmed")
            << "user@corvanta.test" << false << good << good + ' ' << true << "비밀번호가 일치하지 않습니다.";
        QTest::newRow("consents last")
            << "user@corvanta.test" << false << good << good << false << "이용약관과 개인정보처리방침에 모두 동의해주세요.";
    }

    void submitChecksInOrder()
    {
        QFETCH(QString, email);
        QFETCH(bool, taken);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(bool, consents);
        QFETCH(QString, error);
        backend->registeredAnswer = [taken](const QString &) { return taken; };
        state->setEmail(email);
        checkNow();
        state->setPassword(password);
        state->setConfirm(confirm);
        state->setAgreeTerms(consents);
        state->setAgreePrivacy(consents);
        state->submit();
        QCOMPARE(state->errorText(), error);
        QVERIFY(backend->signUpRequests.isEmpty());
        QCOMPARE(state->step(), 1);
        // Errors leave every field as typed.
        QCOMPARE(state->email(), email);
        QCOMPARE(state->password(), password);
        QCOMPARE(state->confirm(), confirm);
    }

    void submitButtonNeedsBothRequiredConsents()
    {
        QSignalSpy changes(state.get(), &SignUpDialogState::canSubmitChanged);
        QVERIFY(!state->canSubmit());
        state->setAgreeMarketing(true);
        QVERIFY(!state->canSubmit());
        state->setAgreeTerms(true);
        QVERIFY(!state->canSubmit());
        state->setAgreePrivacy(true);
        QVERIFY(state->canSubmit());
        QCOMPARE(changes.size(), 2);
        // Return in the confirmation field follows the button.
        state->setAgreeTerms(false);
        fillValidForm();
        state->setAgreeTerms(false);
        state->submitFromConfirmation();
        QVERIFY(backend->signUpRequests.isEmpty());
        QCOMPARE(state->errorText(), QString());
    }

    void signUpSendsTheMarketingFlagAndMovesToTheSecondStep_data()
    {
        QTest::addColumn<bool>("marketing");
        QTest::newRow("without marketing") << false;
        QTest::newRow("with marketing") << true;
    }

    void signUpSendsTheMarketingFlagAndMovesToTheSecondStep()
    {
        QFETCH(bool, marketing);
        fillValidForm();
        state->setAgreeMarketing(marketing);
        // An unknown availability does not hold the sign-up back.
        QCOMPARE(state->emailStatus(), QString());
        state->submit();
        QVERIFY(state->busy());
        QVERIFY(!state->canSubmit());
        // A second press while the first runs sends nothing more.
        state->submit();
        state->submitFromConfirmation();
        QCOMPARE(backend->signUpRequests,
                 QStringList{QStringLiteral("new@corvanta.test|secret12!|") + (marketing ? "true" : "false")});
        QTRY_COMPARE(state->step(), 2);
        QVERIFY(!state->busy());
        QCOMPARE(state->errorText(), QString());
        QCOMPARE(state->mailSentText(), QStringLiteral("new@corvanta.test 으로 인증 메일을 보냈어요.\n"
                                                       "메일의 \"이메일 인증하기\" 버튼을 누르면 가입이 완료됩니다."));
    }

    void signUpFailureShowsTheResultsMessage_data()
    {
        QTest::addColumn<bool>("withMessage");
        QTest::addColumn<QString>("error");
        QTest::newRow("service text") << true << "이미 가입된 이메일입니다.";
        QTest::newRow("no message") << false << "가입에 실패했습니다.";
    }

    void signUpFailureShowsTheResultsMessage()
    {
        QFETCH(bool, withMessage);
        QFETCH(QString, error);
        backend->signUpAnswer = [withMessage] {
            return withMessage ? ActionResult{false, QStringLiteral("이미 가입된 이메일입니다.")} : ActionResult{};
        };
        fillValidForm();
        state->submit();
        QTRY_VERIFY(!state->busy());
        QCOMPARE(state->errorText(), error);
        QCOMPARE(state->step(), 1);
        QCOMPARE(state->password(), QStringLiteral("secret12!"));
    }

    void resend_data()
    {
        QTest::addColumn<int>("outcome"); // 0 success, 1 message, 2 no message
        QTest::addColumn<QString>("error");
        QTest::newRow("sent") << 0 << "";
        QTest::newRow("refused with a message") << 1 << "잠시 후 다시 시도해주세요.";
        QTest::newRow("refused without one") << 2 << "인증 메일을 다시 보내지 못했습니다.";
    }

    void resend()
    {
        QFETCH(int, outcome);
        QFETCH(QString, error);
        backend->resendAnswer = [outcome] {
            if (outcome == 0)
                return ActionResult::succeeded();
            return ActionResult{false, outcome == 1 ? std::optional(QStringLiteral("잠시 후 다시 시도해주세요."))
                                                    : std::nullopt};
        };
        fillValidForm();
        state->submit();
        QTRY_COMPARE(state->step(), 2);
        state->resendConfirmation();
        QVERIFY(state->resending());
        QCOMPARE(state->resendLabel(), QStringLiteral("다시 보내는 중..."));
        state->resendConfirmation();
        QTRY_VERIFY(!state->resending());
        QCOMPARE(backend->resendRequests, QStringList{QStringLiteral("new@corvanta.test")});
        QCOMPARE(state->errorText(), error);
        QCOMPARE(state->resendLabel(), QStringLiteral("인증 메일 다시 보내기"));
        QCOMPARE(state->step(), 2);
    }

    void backToSignInHandsBackTheTrimmedEmail()
    {
        fillValidForm();
        QSignalSpy closing(state.get(), &SignUpDialogState::closeRequested);
        QCOMPARE(state->answer(), std::nullopt);
        state->backToSignIn();
        QCOMPARE(closing.size(), 1);
        QCOMPARE(state->answer(), std::optional(QStringLiteral("new@corvanta.test")));
    }

    void consentTexts()
    {
        QCOMPARE(SignUpDialogState::consentTitle(QStringLiteral("terms")), QStringLiteral("이용약관"));
        QCOMPARE(SignUpDialogState::consentTitle(QStringLiteral("privacy")), QStringLiteral("개인정보처리방침"));
        QVERIFY(SignUpDialogState::consentBody(QStringLiteral("terms")).startsWith(QStringLiteral("본 약관은 CORVANTA AI")));
        QVERIFY(SignUpDialogState::consentBody(QStringLiteral("privacy")).endsWith(QStringLiteral("요청할 수 있습니다.")));
    }

    // Closing the dialog while a call runs: the answer finds nothing to change.
    void answersAfterTheDialogIsGoneChangeNothing()
    {
        fillValidForm();
        timers->runPending();
        state->submit();
        QVERIFY(state->busy());
        state.reset();
        QTRY_COMPARE(backend->finished, 2);
        QTest::qWait(20);
    }

    void aCheckDueAfterTheDialogIsGoneNeverRuns()
    {
        state->setEmail(QStringLiteral("user@corvanta.test"));
        QCOMPARE(timers->pending().size(), size_t(1));
        state.reset();
        QVERIFY(timers->pending().empty());
    }
};

QTEST_GUILESS_MAIN(TestSignUpDialogState)
#include "test_sign_up_dialog_state.moc"
