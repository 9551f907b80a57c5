#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

#include "account/account_backend.h"
#include "delayed_call.h"

// State of the two-step sign-up dialog: the form with its live availability check, password
// rules and consents, then the notice to confirm the address from the mailbox. Closing leaves
// as a signal for the view; a continuation that finds this object gone does nothing.
class SignUpDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by showSignUpDialog")
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool resending READ resending NOTIFY resendingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(bool obscurePassword READ obscurePassword WRITE setObscurePassword NOTIFY obscurePasswordChanged)
    Q_PROPERTY(bool obscureConfirm READ obscureConfirm WRITE setObscureConfirm NOTIFY obscureConfirmChanged)
    Q_PROPERTY(bool agreeTerms READ agreeTerms WRITE setAgreeTerms NOTIFY consentsChanged)
    Q_PROPERTY(bool agreePrivacy READ agreePrivacy WRITE setAgreePrivacy NOTIFY consentsChanged)
    Q_PROPERTY(bool agreeMarketing READ agreeMarketing WRITE setAgreeMarketing NOTIFY consentsChanged)
    Q_PROPERTY(QString emailStatus READ emailStatus NOTIFY emailStatusChanged)
    Q_PROPERTY(bool checkingEmail READ checkingEmail NOTIFY emailStatusChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString confirm READ confirm WRITE setConfirm NOTIFY confirmChanged)
    // The status line under the e-mail field and its tone: "muted", "success", "error", or
    // "" with no text (an empty gap).
    Q_PROPERTY(QString emailStatusText READ emailStatusText NOTIFY emailStatusChanged)
    Q_PROPERTY(QString emailStatusTone READ emailStatusTone NOTIFY emailStatusChanged)
    // The hint line under the password field, following every keystroke.
    Q_PROPERTY(QString passwordHintText READ passwordHintText NOTIFY passwordChanged)
    Q_PROPERTY(QString passwordHintTone READ passwordHintTone NOTIFY passwordChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY canSubmitChanged)
    Q_PROPERTY(QString mailSentText READ mailSentText NOTIFY emailChanged)
    Q_PROPERTY(QString resendLabel READ resendLabel NOTIFY resendingChanged)

public:
    static constexpr std::chrono::milliseconds emailCheckDelay{500};

    SignUpDialogState(std::shared_ptr<AccountBackend> backend, const QString &initialEmail,
                      DelayedCallScheduler scheduler = scheduleOnTimer, QObject *parent = nullptr);
    ~SignUpDialogState() override;

    int step() const { return step_; }
    bool busy() const { return busy_; }
    bool resending() const { return resending_; }
    QString errorText() const { return errorText_.value_or(QString()); }
    bool obscurePassword() const { return obscurePassword_; }
    void setObscurePassword(bool obscure);
    bool obscureConfirm() const { return obscureConfirm_; }
    void setObscureConfirm(bool obscure);
    bool agreeTerms() const { return agreeTerms_; }
    void setAgreeTerms(bool agree);
    bool agreePrivacy() const { return agreePrivacy_; }
    void setAgreePrivacy(bool agree);
    bool agreeMarketing() const { return agreeMarketing_; }
    void setAgreeMarketing(bool agree);
    QString emailStatus() const { return emailStatus_.value_or(QString()); }
    bool checkingEmail() const { return checkingEmail_; }
    QString email() const { return email_; }
    // Every change runs the debounced availability check.
    void setEmail(const QString &email);
    QString password() const { return password_; }
    void setPassword(const QString &password);
    QString confirm() const { return confirm_; }
    void setConfirm(const QString &confirm);

    QString emailStatusText() const;
    QString emailStatusTone() const;
    QString passwordHintText() const;
    QString passwordHintTone() const;
    bool canSubmit() const { return agreeTerms_ && agreePrivacy_ && !busy_; }
    QString mailSentText() const;
    QString resendLabel() const;

    // "가입하기".
    Q_INVOKABLE void submit() { runSubmit(); }
    // "done" in the confirmation field: submits only when the button could.
    Q_INVOKABLE void submitFromConfirmation();
    // "인증 메일 다시 보내기".
    Q_INVOKABLE void resendConfirmation() { runResend(); }
    // "로그인 화면으로": close handing back the trimmed e-mail.
    Q_INVOKABLE void backToSignIn();

    // The short text behind a consent row's "보기": "terms" or "privacy".
    Q_INVOKABLE static QString consentTitle(const QString &which);
    Q_INVOKABLE static QString consentBody(const QString &which);

    // What the dialog hands back: the e-mail of "로그인 화면으로", nothing otherwise.
    std::optional<QString> answer() const { return answer_; }

    QCoro::Task<> runSubmit();
    QCoro::Task<> runResend();
    QCoro::Task<> checkEmailAvailability(QString email);

signals:
    void stepChanged();
    void busyChanged();
    void resendingChanged();
    void errorTextChanged();
    void obscurePasswordChanged();
    void obscureConfirmChanged();
    void consentsChanged();
    void emailStatusChanged();
    void emailChanged();
    void passwordChanged();
    void confirmChanged();
    void canSubmitChanged();
    // The dialog should close; answer() holds what it hands back.
    void closeRequested();

private:
    void scheduleEmailCheck(const QString &text);
    void setStep(int step);
    void setBusy(bool busy);
    void setResending(bool resending);
    void setErrorText(std::optional<QString> text);
    void setEmailStatus(std::optional<QString> status, bool checking);

    std::shared_ptr<AccountBackend> backend_;
    DelayedCallScheduler scheduler_;
    int step_ = 1;
    bool busy_ = false;
    bool resending_ = false;
    std::optional<QString> errorText_;
    bool obscurePassword_ = true;
    bool obscureConfirm_ = true;
    bool agreeTerms_ = false;
    bool agreePrivacy_ = false;
    bool agreeMarketing_ = false;
    std::optional<QString> emailStatus_;
    bool checkingEmail_ = false;
    std::unique_ptr<DelayedCall> emailCheckTimer_;
    // Bumped by every change of the e-mail field: a check answers only for the text it was
    // started for.
    quint64 emailGeneration_ = 0;
    QString email_;
    QString password_;
    QString confirm_;
    std::optional<QString> answer_;
};
