#include "sign_up_dialog_state.h"

#include <QPointer>

#include "account/account_rules.h"
#include "ui/display_text.h"

namespace {

const QString takenText = QStringLiteral("이미 가입된 이메일입니다.");
const QString passwordRuleText = QStringLiteral("비밀번호는 영문, 숫자, 특수문자를 포함해 8자 이상이어야 합니다.");
const QString passwordHint = QStringLiteral("영문·숫자·특수문자 포함 8자 이상");

} // namespace

SignUpDialogState::SignUpDialogState(std::shared_ptr<AccountBackend> backend, const QString &initialEmail,
                                     DelayedCallScheduler scheduler, QObject *parent)
    : QObject(parent), backend_(std::move(backend)), scheduler_(std::move(scheduler))
{
    // Only a usable address is carried over from the sign-in form.
    const QString initial = initialEmail.trimmed();
    if (isValidSignUpEmail(initial))
        setEmail(initial);
}

// The pending check goes with its handle.
SignUpDialogState::~SignUpDialogState() = default;

void SignUpDialogState::setObscurePassword(bool obscure)
{
    if (obscurePassword_ == obscure)
        return;
    obscurePassword_ = obscure;
    emit obscurePasswordChanged();
}

void SignUpDialogState::setObscureConfirm(bool obscure)
{
    if (obscureConfirm_ == obscure)
        return;
    obscureConfirm_ = obscure;
    emit obscureConfirmChanged();
}

void SignUpDialogState::setAgreeTerms(bool agree)
{
    if (agreeTerms_ == agree)
        return;
    agreeTerms_ = agree;
    emit consentsChanged();
    emit canSubmitChanged();
}

void SignUpDialogState::setAgreePrivacy(bool agree)
{
    if (agreePrivacy_ == agree)
        return;
    agreePrivacy_ = agree;
    emit consentsChanged();
    emit canSubmitChanged();
}

void SignUpDialogState::setAgreeMarketing(bool agree)
{
    if (agreeMarketing_ == agree)
        return;
    agreeMarketing_ = agree;
    emit consentsChanged();
}

void SignUpDialogState::setEmail(const QString &email)
{
    if (email_ == email)
        return;
    email_ = email;
    emit emailChanged();
    scheduleEmailCheck(email);
}

void SignUpDialogState::setPassword(const QString &password)
{
    if (password_ == password)
        return;
    password_ = password;
    emit passwordChanged();
}

void SignUpDialogState::setConfirm(const QString &confirm)
{
    if (confirm_ == confirm)
        return;
    confirm_ = confirm;
    emit confirmChanged();
}

void SignUpDialogState::setStep(int step)
{
    if (step_ == step)
        return;
    step_ = step;
    emit stepChanged();
}

void SignUpDialogState::setBusy(bool busy)
{
    if (busy_ == busy)
        return;
    busy_ = busy;
    emit busyChanged();
    emit canSubmitChanged();
}

void SignUpDialogState::setResending(bool resending)
{
    if (resending_ == resending)
        return;
    resending_ = resending;
    emit resendingChanged();
}

void SignUpDialogState::setErrorText(std::optional<QString> text)
{
    if (errorText_ == text)
        return;
    errorText_ = std::move(text);
    emit errorTextChanged();
}

void SignUpDialogState::setEmailStatus(std::optional<QString> status, bool checking)
{
    if (emailStatus_ == status && checkingEmail_ == checking)
        return;
    emailStatus_ = std::move(status);
    checkingEmail_ = checking;
    emit emailStatusChanged();
}

QString SignUpDialogState::emailStatusText() const
{
    if (checkingEmail_)
        return QStringLiteral("이메일 확인 중...");
    if (emailStatus_ == QLatin1String("ok"))
        return QStringLiteral("✓ 사용 가능한 이메일입니다.");
    if (emailStatus_ == QLatin1String("taken"))
        return takenText;
    return {};
}

QString SignUpDialogState::emailStatusTone() const
{
    if (checkingEmail_)
        return QStringLiteral("muted");
    if (emailStatus_ == QLatin1String("ok"))
        return QStringLiteral("success");
    if (emailStatus_ == QLatin1String("taken"))
        return QStringLiteral("error");
    return {};
}

QString SignUpDialogState::passwordHintText() const
{
    return isPasswordValid(password_) ? QStringLiteral("✓ 사용 가능한 비밀번호입니다.") : passwordHint;
}

QString SignUpDialogState::passwordHintTone() const
{
    if (password_.isEmpty())
        return QStringLiteral("muted");
    return isPasswordValid(password_) ? QStringLiteral("success") : QStringLiteral("error");
}

QString SignUpDialogState::mailSentText() const
{
    return display_text::isolate(email_.trimmed())
        + QStringLiteral(" 으로 인증 메일을 보냈어요.\n메일의 \"이메일 인증하기\" 버튼을 누르면 가입이 완료됩니다.");
}

QString SignUpDialogState::resendLabel() const
{
    return resending_ ? QStringLiteral("다시 보내는 중...") : QStringLiteral("인증 메일 다시 보내기");
}

void SignUpDialogState::scheduleEmailCheck(const QString &text)
{
    emailCheckTimer_.reset();
    // A check already under way answers for an address that is no longer in the field.
    ++emailGeneration_;
    setEmailStatus(std::nullopt, false);
    setErrorText(std::nullopt);
    const QString email = text.trimmed();
    if (!isValidSignUpEmail(email))
        return;
    QPointer<SignUpDialogState> self(this);
    emailCheckTimer_ = scheduler_(emailCheckDelay, [self, email] {
        if (self)
            self->checkEmailAvailability(email);
    });
}

QCoro::Task<> SignUpDialogState::checkEmailAvailability(QString email)
{
    QPointer<SignUpDialogState> self(this);
    auto backend = backend_;
    const quint64 generation = emailGeneration_;
    setEmailStatus(emailStatus_, true);
    auto checking = backend->isEmailRegistered(email);
    const bool registered = co_await std::move(checking);
    if (!self || generation != self->emailGeneration_)
        co_return;
    self->setEmailStatus(registered ? QStringLiteral("taken") : QStringLiteral("ok"), false);
}

void SignUpDialogState::submitFromConfirmation()
{
    if (canSubmit())
        runSubmit();
}

QCoro::Task<> SignUpDialogState::runSubmit()
{
    // One sign-up at a time: the button is disabled meanwhile, and so is Return.
    if (busy_)
        co_return;
    const QString email = email_.trimmed();
    if (!isValidSignUpEmail(email)) {
        setErrorText(QStringLiteral("올바른 이메일 주소를 입력해주세요."));
        co_return;
    }
    if (emailStatus_ == QLatin1String("taken")) {
        setErrorText(takenText);
        co_return;
    }
    if (!isPasswordValid(password_)) {
        setErrorText(passwordRuleText);
        co_return;
    }
    if (password_ != confirm_) {
        setErrorText(QStringLiteral("비밀번호가 일치하지 않습니다."));
        co_return;
    }
    if (!agreeTerms_ || !agreePrivacy_) {
        setErrorText(QStringLiteral("이용약관과 개인정보처리방침에 모두 동의해주세요."));
        co_return;
    }

    QPointer<SignUpDialogState> self(this);
    auto backend = backend_;
    setBusy(true);
    setErrorText(std::nullopt);
    auto signingUp = backend->signUp(email, password_, agreeMarketing_);
    const ActionResult result = co_await std::move(signingUp);
    if (!self)
        co_return;
    setBusy(false);
    if (result.success) {
        setStep(2);
        setErrorText(std::nullopt);
    } else {
        setErrorText(result.message.value_or(QStringLiteral("가입에 실패했습니다.")));
    }
}

QCoro::Task<> SignUpDialogState::runResend()
{
    if (resending_)
        co_return;
    QPointer<SignUpDialogState> self(this);
    auto backend = backend_;
    setResending(true);
    setErrorText(std::nullopt);
    auto resending = backend->resendSignupEmail(email_.trimmed());
    const ActionResult result = co_await std::move(resending);
    if (!self)
        co_return;
    setResending(false);
    if (!result.success)
        setErrorText(result.message.value_or(QStringLiteral("인증 메일을 다시 보내지 못했습니다.")));
}

void SignUpDialogState::backToSignIn()
{
    answer_ = email_.trimmed();
    emit closeRequested();
}

QString SignUpDialogState::consentTitle(const QString &which)
{
    return which == QLatin1String("privacy") ? QStringLiteral("개인정보처리방침") : QStringLiteral("이용약관");
}

QString SignUpDialogState::consentBody(const QString &which)
{
    if (which == QLatin1String("privacy"))
        return QStringLiteral(
            "회사는 회원가입, 서비스 제공, 결제·정산, 고객지원을 위해 이메일·결제내역·사용 이력 등 최소한의 개인정보를 "
            "수집·이용합니다. 수집한 정보는 관련 법령이 정한 기간 동안 보관 후 파기하며, 회원은 언제든 "
            "열람·정정·삭제를 요청할 수 있습니다.");
    return QStringLiteral(
        "본 약관은 CORVANTA AI 서비스 이용에 관한 조건을 규정합니다. 회원은 서비스를 적법하게 이용해야 하며, 유료 "
        "맴버쉽은 선택한 결제 주기마다 자동 결제됩니다. 해지하더라도 이미 결제한 제공기간이 끝날 때까지 이용할 수 "
        "있고 다음 결제일부터 자동 결제가 중지됩니다. 환불은 결제 후 7일 이내이고 AI 작업 또는 AI 노트 사용 이력이 "
        "없는 경우에만 가능합니다.");
}
