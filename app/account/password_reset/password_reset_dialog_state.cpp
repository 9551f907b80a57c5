#include "password_reset_dialog_state.h"

#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

#include "account/account_rules.h"
#include "ui/display_text.h"

PasswordResetDialogState::PasswordResetDialogState(std::shared_ptr<AccountBackend> backend,
                                                   const QString &initialEmail, QObject *parent)
    : QObject(parent), backend_(std::move(backend))
{
    codeDigits_.fill(QString(), codeLength);
    const QString initial = initialEmail.trimmed();
    if (isValidEmail(initial))
        email_ = initial;
}

QString PasswordResetDialogState::stepLabel() const
{
    return QStringLiteral("STEP %1 / 3").arg(step_);
}

QString PasswordResetDialogState::resendLabel() const
{
    return resending_ ? QStringLiteral("다시 보내는 중...") : QStringLiteral("인증번호 다시 받기");
}

void PasswordResetDialogState::setObscurePassword(bool obscure)
{
    if (obscurePassword_ == obscure)
        return;
    obscurePassword_ = obscure;
    emit obscurePasswordChanged();
}

void PasswordResetDialogState::setObscureConfirm(bool obscure)
{
    if (obscureConfirm_ == obscure)
        return;
    obscureConfirm_ = obscure;
    emit obscureConfirmChanged();
}

void PasswordResetDialogState::setEmail(const QString &email)
{
    if (email_ == email)
        return;
    email_ = email;
    emit emailChanged();
}

void PasswordResetDialogState::setPassword(const QString &password)
{
    if (password_ == password)
        return;
    password_ = password;
    emit passwordChanged();
}

void PasswordResetDialogState::setConfirm(const QString &confirm)
{
    if (confirm_ == confirm)
        return;
    confirm_ = confirm;
    emit confirmChanged();
}

QString PasswordResetDialogState::codeSentText() const
{
    return display_text::isolate(email_.trimmed()) + QStringLiteral(" 로 받은 6자리 인증번호를\n입력하면 비밀번호 재설정으로 이동합니다.");
}

bool PasswordResetDialogState::lengthRuleMet() const
{
    return password_.size() >= minimumPasswordLength;
}

bool PasswordResetDialogState::digitRuleMet() const
{
    return containsDigit(password_);
}

bool PasswordResetDialogState::specialRuleMet() const
{
    return containsSpecialCharacter(password_);
}

void PasswordResetDialogState::setStep(int step)
{
    if (step_ == step)
        return;
    step_ = step;
    emit stepChanged();
}

void PasswordResetDialogState::setBusy(bool busy)
{
    if (busy_ == busy)
        return;
    busy_ = busy;
    emit busyChanged();
}

void PasswordResetDialogState::setResending(bool resending)
{
    if (resending_ == resending)
        return;
    resending_ = resending;
    emit resendingChanged();
}

void PasswordResetDialogState::setErrorText(std::optional<QString> text)
{
    if (errorText_ == text)
        return;
    errorText_ = std::move(text);
    emit errorTextChanged();
}

supabase::Json PasswordResetDialogState::requestBody(const char *action, bool withCode, bool withPassword) const
{
    supabase::Json body = supabase::Json::object();
    body["action"] = action;
    body["email"] = email_.trimmed().toStdString();
    if (withCode)
        body["code"] = codeText().trimmed().toStdString();
    if (withPassword)
        body["password"] = password_.toStdString();
    return body;
}

void PasswordResetDialogState::requestCode()
{
    if (!busy_)
        runRequestCode();
}

void PasswordResetDialogState::resendCode()
{
    if (!busy_ && !resending_)
        runResendCode();
}

void PasswordResetDialogState::verifyCode()
{
    if (!busy_)
        runVerifyCode();
}

void PasswordResetDialogState::resetPassword()
{
    if (!busy_)
        runResetPassword();
}

void PasswordResetDialogState::goBack()
{
    if (busy_)
        return;
    setErrorText(std::nullopt);
    setStep(std::max(1, step_ - 1));
}

void PasswordResetDialogState::onCodeChanged(int index, const QString &text)
{
    if (index < 0 || index >= codeLength)
        return;
    static const QRegularExpression nonDigits(QStringLiteral("[^0-9]"));
    const QString digits = QString(text).remove(nonDigits);
    if (digits.isEmpty()) {
        codeDigits_[index].clear();
        emit codeChanged();
        return;
    }
    int focus = index;
    if (digits.size() == 1) {
        codeDigits_[index] = digits;
        focus = std::min(index + 1, codeLength - 1);
    } else {
        // A paste, or a digit typed into a filled box: one digit per box from here on; what
        // does not fit after the last box is dropped.
        for (qsizetype i = 0; i < digits.size() && index + i < codeLength; ++i)
            codeDigits_[index + i] = digits.at(i);
        focus = std::clamp(int(index + digits.size() - 1), 0, codeLength - 1);
    }
    emit codeChanged();
    if (focus != index)
        emit focusRequested(focus);
    if (codeText().size() == codeLength && !busy_)
        runVerifyCode();
}

bool PasswordResetDialogState::backspaceInBox(int index)
{
    if (index <= 0 || index >= codeLength || !codeDigits_[index].isEmpty())
        return false;
    codeDigits_[index - 1].clear();
    emit codeChanged();
    emit focusRequested(index - 1);
    return true;
}

QCoro::Task<> PasswordResetDialogState::runRequestCode()
{
    if (!isValidEmail(email_.trimmed())) {
        setErrorText(QStringLiteral("올바른 이메일 주소를 입력해주세요."));
        co_return;
    }
    QPointer<PasswordResetDialogState> self(this);
    auto backend = backend_;
    setBusy(true);
    setErrorText(std::nullopt);
    auto requesting = backend->invokePasswordResetCode(requestBody("request", false, false));
    const ActionResult result = co_await std::move(requesting);
    if (!self)
        co_return;
    setBusy(false);
    if (!result.success) {
        setErrorText(result.message.value_or(QStringLiteral("인증번호를 보내지 못했습니다.")));
        co_return;
    }
    codeDigits_.fill(QString(), codeLength);
    emit codeChanged();
    setStep(2);
    setErrorText(std::nullopt);
    emit focusRequested(0);
}

QCoro::Task<> PasswordResetDialogState::runResendCode()
{
    QPointer<PasswordResetDialogState> self(this);
    auto backend = backend_;
    setResending(true);
    setErrorText(std::nullopt);
    auto requesting = backend->invokePasswordResetCode(requestBody("request", false, false));
    const ActionResult result = co_await std::move(requesting);
    if (!self)
        co_return;
    setResending(false);
    if (!result.success)
        setErrorText(result.message.value_or(QStringLiteral("인증번호를 다시 보내지 못했습니다.")));
}

QCoro::Task<> PasswordResetDialogState::runVerifyCode()
{
    if (codeText().size() != codeLength) {
        setErrorText(QStringLiteral("6자리 인증번호를 입력해주세요."));
        co_return;
    }
    QPointer<PasswordResetDialogState> self(this);
    auto backend = backend_;
    setBusy(true);
    setErrorText(std::nullopt);
    auto verifying = backend->invokePasswordResetCode(requestBody("verify", true, false));
    const ActionResult result = co_await std::move(verifying);
    if (!self)
        co_return;
    setBusy(false);
    if (result.success) {
        setStep(3);
        setErrorText(std::nullopt);
    } else {
        setErrorText(result.message.value_or(QStringLiteral("인증번호가 올바르지 않습니다.")));
    }
}

QCoro::Task<> PasswordResetDialogState::runResetPassword()
{
    if (!isNewPasswordValid(password_)) {
        setErrorText(QStringLiteral("비밀번호는 8자 이상, 숫자, 특수문자를 포함해야 합니다."));
        co_return;
    }
    if (password_ != confirm_) {
        setErrorText(QStringLiteral("비밀번호가 일치하지 않습니다."));
        co_return;
    }
    QPointer<PasswordResetDialogState> self(this);
    auto backend = backend_;
    setBusy(true);
    setErrorText(std::nullopt);
    auto resetting = backend->invokePasswordResetCode(requestBody("reset", true, true));
    const ActionResult result = co_await std::move(resetting);
    if (!self)
        co_return;
    setBusy(false);
    if (result.success) {
        answer_ = email_.trimmed();
        emit closeRequested();
    } else {
        setErrorText(result.message.value_or(QStringLiteral("비밀번호를 변경하지 못했습니다.")));
    }
}
