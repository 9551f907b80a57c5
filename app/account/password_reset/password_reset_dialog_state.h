#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "account/account_backend.h"

// State of the three-step password reset dialog: the e-mail that receives a six-digit code,
// the code in six one-digit boxes, and the new password. Each step is one action of the
// "password-reset-code" function. Focus moves and closing leave as signals for the view; a
// continuation that finds this object gone does nothing.
class PasswordResetDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by showPasswordResetDialog")
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(QString stepLabel READ stepLabel NOTIFY stepChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool resending READ resending NOTIFY resendingChanged)
    Q_PROPERTY(QString resendLabel READ resendLabel NOTIFY resendingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(bool obscurePassword READ obscurePassword WRITE setObscurePassword NOTIFY obscurePasswordChanged)
    Q_PROPERTY(bool obscureConfirm READ obscureConfirm WRITE setObscureConfirm NOTIFY obscureConfirmChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    // The six boxes' texts, index 0 to 5.
    Q_PROPERTY(QStringList codeDigits READ codeDigits NOTIFY codeChanged)
    Q_PROPERTY(QString codeText READ codeText NOTIFY codeChanged)
    Q_PROPERTY(QString codeSentText READ codeSentText NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString confirm READ confirm WRITE setConfirm NOTIFY confirmChanged)
    // The three rule rows under the new password.
    Q_PROPERTY(bool lengthRuleMet READ lengthRuleMet NOTIFY passwordChanged)
    Q_PROPERTY(bool digitRuleMet READ digitRuleMet NOTIFY passwordChanged)
    Q_PROPERTY(bool specialRuleMet READ specialRuleMet NOTIFY passwordChanged)

public:
    static constexpr int codeLength = 6;

    PasswordResetDialogState(std::shared_ptr<AccountBackend> backend, const QString &initialEmail,
                             QObject *parent = nullptr);

    int step() const { return step_; }
    QString stepLabel() const;
    bool busy() const { return busy_; }
    bool resending() const { return resending_; }
    QString resendLabel() const;
    QString errorText() const { return errorText_.value_or(QString()); }
    bool obscurePassword() const { return obscurePassword_; }
    void setObscurePassword(bool obscure);
    bool obscureConfirm() const { return obscureConfirm_; }
    void setObscureConfirm(bool obscure);
    QString email() const { return email_; }
    void setEmail(const QString &email);
    QStringList codeDigits() const { return codeDigits_; }
    // The six box texts joined in order.
    QString codeText() const { return codeDigits_.join(QString()); }
    QString codeSentText() const;
    QString password() const { return password_; }
    void setPassword(const QString &password);
    QString confirm() const { return confirm_; }
    void setConfirm(const QString &confirm);
    bool lengthRuleMet() const;
    bool digitRuleMet() const;
    bool specialRuleMet() const;

    // "인증번호 받기", and "done" in the e-mail field.
    Q_INVOKABLE void requestCode();
    // "인증번호 다시 받기".
    Q_INVOKABLE void resendCode();
    // A box's text changed (typed, pasted or deleted).
    Q_INVOKABLE void onCodeChanged(int index, const QString &text);
    // Backspace pressed in a box; true when it was used to step back into the previous box.
    Q_INVOKABLE bool backspaceInBox(int index);
    // "확인".
    Q_INVOKABLE void verifyCode();
    // "새 비밀번호 설정하기", and "done" in the confirmation field.
    Q_INVOKABLE void resetPassword();
    // The back button.
    Q_INVOKABLE void goBack();

    // What the dialog hands back: the trimmed e-mail after a successful reset.
    std::optional<QString> answer() const { return answer_; }

    QCoro::Task<> runRequestCode();
    QCoro::Task<> runResendCode();
    QCoro::Task<> runVerifyCode();
    QCoro::Task<> runResetPassword();

signals:
    void stepChanged();
    void busyChanged();
    void resendingChanged();
    void errorTextChanged();
    void obscurePasswordChanged();
    void obscureConfirmChanged();
    void emailChanged();
    void codeChanged();
    void passwordChanged();
    void confirmChanged();
    // Move the keyboard focus to this code box.
    void focusRequested(int index);
    // The dialog should close; answer() holds what it hands back.
    void closeRequested();

private:
    void setStep(int step);
    void setBusy(bool busy);
    void setResending(bool resending);
    void setErrorText(std::optional<QString> text);
    supabase::Json requestBody(const char *action, bool withCode, bool withPassword) const;

    std::shared_ptr<AccountBackend> backend_;
    int step_ = 1;
    bool busy_ = false;
    bool resending_ = false;
    std::optional<QString> errorText_;
    bool obscurePassword_ = true;
    bool obscureConfirm_ = true;
    QString email_;
    QStringList codeDigits_;
    QString password_;
    QString confirm_;
    std::optional<QString> answer_;
};
