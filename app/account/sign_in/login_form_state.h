#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "base/navigator.h"
#include "login_backend.h"
#include "ui/dialog_request.h"

// State of the sign-in form: the two fields, the busy flag, and every sign-in path with the
// texts its failures show. Message dialogs are asked of the view with requests; a signed-in user
// goes to the navigator. A continuation that finds this object gone does nothing.
class LoginFormState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY busyChanged)
    // The view is on screen. A view made ahead of time (while the release gate still waits)
    // starts its work only once it is shown.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    // What the dialog of a handed-over link's failure says: the latest failure, as
    // handedLinkText gives it.
    Q_PROPERTY(QString callbackError READ callbackError NOTIFY callbackErrorChanged)

public:
    // Shows a dialog seeded with an e-mail; completes with the e-mail to put into the form, or
    // nothing when it was closed without one.
    using DialogOpener = std::function<QCoro::Task<std::optional<QString>>(QString initialEmail)>;

    static constexpr std::chrono::milliseconds signInTimeLimit{35000};

    // With the application's backend service (as the view creates it).
    explicit LoginFormState(QObject *parent = nullptr);
    explicit LoginFormState(std::shared_ptr<LoginBackend> backend, QObject *parent = nullptr);
    // A browser sign-in still waited for is given up: the host ends its session.
    ~LoginFormState() override;

    QString email() const { return email_; }
    void setEmail(const QString &email);
    QString password() const { return password_; }
    void setPassword(const QString &password);
    bool busy() const { return busy_; }
    QString primaryLabel() const;
    bool shown() const { return shown_; }
    void setShown(bool shown);
    QString callbackError() const { return callbackError_; }

    // Registers the callback listener and restores a stored session, both without waiting.
    // The view runs it once it is made and shown; run it by hand when the state is made in code.
    void start();

    // The view drew its first frame.
    Q_INVOKABLE void firstFrameDrawn();

    Q_INVOKABLE void signInWithEmail() { runEmailSignIn(); }
    // Return in the password field: the e-mail sign-in unless one is running.
    Q_INVOKABLE void submitPassword();
    Q_INVOKABLE void signInWithGoogle();
    Q_INVOKABLE void signInWithApple();
    Q_INVOKABLE void openSignUp() { runDialog(signUpDialog_, false); }
    Q_INVOKABLE void openPasswordReset() { runDialog(passwordResetDialog_, true); }

    void setSignUpDialog(DialogOpener opener) { signUpDialog_ = std::move(opener); }
    void setPasswordResetDialog(DialogOpener opener) { passwordResetDialog_ = std::move(opener); }
    // Shortens the sign-in time limit (tests).
    void setTimeLimit(std::chrono::milliseconds limit) { timeLimit_ = limit; }
    // Where signed-in users go; the window's navigator unless set.
    void setNavigator(Navigator *navigator) { navigator_ = navigator; }

    QCoro::Task<> runEmailSignIn();
    QCoro::Task<> runProviderSignIn(QString label, std::function<QCoro::Task<supabase::User>()> signIn);
    QCoro::Task<> runDialog(DialogOpener opener, bool afterPasswordReset);
    QCoro::Task<> restoreStoredSession();

    // The user as the home page receives it: the auth service's user object.
    static QVariantMap userForView(const supabase::User &user);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void emailChanged();
    void passwordChanged();
    void busyChanged();
    void shownChanged();
    // A message dialog, title and message given; nothing waits for its answer.
    void messageDialogRequested(DialogRequest *request);
    void callbackErrorChanged();
    // The sign-up and password reset dialogs; each request carries its dialog's state.
    void signUpDialogRequested(DialogRequest *request);
    void passwordResetDialogRequested(DialogRequest *request);
    // The one dialog of handed-over links' failures, its title given, saying callbackError as
    // it changes. Not asked again while that dialog is open: a flood of links gives one dialog,
    // showing the latest failure. Withdrawn once a user is signed in.
    void callbackErrorDialogRequested(DialogRequest *request);

private:
    void setBusy(bool busy);
    void showMessage(QString title, QString message);
    void showCallbackError();
    void openHome(const supabase::User &user);
    bool workspaceShown() const;
    void onAuthError(const QString &message);
    void onPageChanged();
    QCoro::Task<> listenForAuthCallbacks();

    std::shared_ptr<LoginBackend> backend_;
    QString email_;
    QString password_;
    bool busy_ = false;
    bool started_ = false;
    // A browser sign-in is being waited for.
    bool waitingForBrowser_ = false;
    QPointer<Navigator> navigator_;
    bool completed_ = false;
    bool shown_ = true;
    QString callbackError_;
    // The open dialog of handed-over links' failures.
    QPointer<DialogRequest> callbackErrorRequest_;
    std::chrono::milliseconds timeLimit_ = signInTimeLimit;
    DialogOpener signUpDialog_;
    DialogOpener passwordResetDialog_;
};
