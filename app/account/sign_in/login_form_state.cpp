#include "login_form_state.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include "account/password_reset/password_reset_dialog.h"
#include "account/sign_up/sign_up_dialog.h"
#include "base/failure_log.h"
#include "base/log_categories.h"
#include "base/shown_failure_text.h"
#include "base/with_timeout.h"
#include "engine/platform_exception.h"
#include "sign_in_cancellation.h"
#include "supabase/errors.h"

namespace {

const QString delayedText = QStringLiteral("로그인 응답이 지연되고 있습니다. 다시 시도해 주세요.");
const QString unreachableText = QStringLiteral("Supabase 연결을 확인하지 못했습니다.");

// Call only inside a catch block.
void logSignInFailure(const char *road)
{
    qCWarning(lcSession) << road << "sign-in failed:" << describeFailure(std::current_exception());
}

} // namespace

LoginFormState::LoginFormState(QObject *parent) : LoginFormState(makeBackendServiceLogin(), parent) {}

LoginFormState::LoginFormState(std::shared_ptr<LoginBackend> backend, QObject *parent)
    : QObject(parent), backend_(std::move(backend)), navigator_(Navigator::instance())
{
}

LoginFormState::~LoginFormState()
{
    if (waitingForBrowser_)
        backend_->abandonBrowserSignIn();
}

void LoginFormState::setEmail(const QString &email)
{
    if (email_ == email)
        return;
    email_ = email;
    emit emailChanged();
}

void LoginFormState::setPassword(const QString &password)
{
    if (password_ == password)
        return;
    password_ = password;
    emit passwordChanged();
}

QString LoginFormState::primaryLabel() const
{
    return busy_ ? QStringLiteral("확인 중...") : QStringLiteral("로그인");
}

void LoginFormState::setBusy(bool busy)
{
    if (busy_ == busy)
        return;
    busy_ = busy;
    emit busyChanged();
}

QVariantMap LoginFormState::userForView(const supabase::User &user)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(user.json().dump())).object().toVariantMap();
}

void LoginFormState::start()
{
    if (started_)
        return;
    started_ = true;
    if (navigator_)
        connect(navigator_, &Navigator::pageChanged, this, &LoginFormState::onPageChanged);
    listenForAuthCallbacks();
    restoreStoredSession();
}

void LoginFormState::setShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    emit shownChanged();
    if (completed_ && shown_)
        start();
}

void LoginFormState::componentComplete()
{
    if (!signUpDialog_) {
        signUpDialog_ = [this](QString email) {
            return showSignUpDialog(
                this, [this](DialogRequest *request) { emit signUpDialogRequested(request); }, std::move(email));
        };
    }
    if (!passwordResetDialog_) {
        passwordResetDialog_ = [this](QString email) {
            return showPasswordResetDialog(
                this, [this](DialogRequest *request) { emit passwordResetDialogRequested(request); }, std::move(email));
        };
    }
    completed_ = true;
    if (shown_)
        start();
}

void LoginFormState::firstFrameDrawn()
{
    setBusy(false);
}

void LoginFormState::submitPassword()
{
    if (!busy_)
        runEmailSignIn();
}

void LoginFormState::signInWithGoogle()
{
    auto backend = backend_;
    runProviderSignIn(QStringLiteral("Google"), [backend] { return backend->signInWithGoogle(); });
}

void LoginFormState::signInWithApple()
{
    auto backend = backend_;
    runProviderSignIn(QStringLiteral("Apple"), [backend] { return backend->signInWithApple(); });
}

void LoginFormState::showMessage(QString title, QString message)
{
    askDialog(this, &LoginFormState::messageDialogRequested, std::move(title), std::move(message));
}

void LoginFormState::openHome(const supabase::User &user)
{
    if (navigator_)
        navigator_->openHome(userForView(user));
}

bool LoginFormState::workspaceShown() const
{
    // A handed link may have signed somebody in while this page's own sign-in ran: the page
    // has made way, and its sign-in's failure is no longer the user's concern.
    return navigator_ && navigator_->page() == Navigator::Home;
}

void LoginFormState::onAuthError(const QString &message)
{
    if (isCancellationMessage(message))
        return;
    const QString shown = handedLinkText(message);
    if (shown != callbackError_) {
        callbackError_ = shown;
        emit callbackErrorChanged();
    }
    if (!callbackErrorRequest_ || callbackErrorRequest_->answered())
        showCallbackError();
}

void LoginFormState::showCallbackError()
{
    DialogRequest::ask(this, QStringLiteral("로그인 확인 필요"), callbackError_, [this](DialogRequest *request) {
        callbackErrorRequest_ = request;
        emit callbackErrorDialogRequested(request);
    });
}

void LoginFormState::onPageChanged()
{
    // A failed link says nothing about a user who is signed in, whichever way they came.
    if (callbackErrorRequest_ && !callbackErrorRequest_->answered() && workspaceShown())
        callbackErrorRequest_->withdraw();
}

QCoro::Task<> LoginFormState::listenForAuthCallbacks()
{
    // The callbacks outlive this form (the service keeps the latest pair), so they hold only
    // a guarded pointer.
    QPointer<LoginFormState> self(this);
    auto backend = backend_;
    LoginBackend::ErrorCallback onError = [self](const QString &message) {
        if (self)
            self->onAuthError(message);
    };
    LoginBackend::SignedInCallback onSignedIn = [self](const supabase::User &user) {
        if (self)
            self->openHome(user);
    };
    // Tasks are made before co_await: g++ 12 may destroy temporaries of a co_await
    // expression twice.
    auto listening = backend->listenForAuthCallbacks(std::move(onError), std::move(onSignedIn));
    try {
        co_await std::move(listening);
    } catch (...) {
        // A listener that could not start leaves the form usable; nothing to tell the user.
        qCWarning(lcSession) << "callback listener not started:" << describeFailure(std::current_exception());
    }
}

QCoro::Task<> LoginFormState::restoreStoredSession()
{
    QPointer<LoginFormState> self(this);
    auto backend = backend_;
    std::optional<supabase::User> user;
    try {
        auto restoring = backend->restoreSessionFromStorage();
        user = co_await std::move(restoring);
    } catch (...) {
        // An unreadable stored session simply leaves the form as it is.
        qCWarning(lcSession) << "stored session not restored:" << describeFailure(std::current_exception());
        co_return;
    }
    if (self && user)
        self->openHome(*user);
}

QCoro::Task<> LoginFormState::runEmailSignIn()
{
    QPointer<LoginFormState> self(this);
    auto backend = backend_;
    const QString email = email_.trimmed();
    const QString password = password_;
    if (email.isEmpty() || password.isEmpty()) {
        showMessage(QStringLiteral("로그인 정보를 확인해주세요"), QStringLiteral("이메일과 비밀번호를 모두 입력해야 합니다."));
        co_return;
    }
    setBusy(true);

    std::optional<QString> failure;
    std::optional<supabase::AuthResponse> response;
    try {
        auto signingIn = withTimeout(backend->signInWithEmail(email, password), timeLimit_);
        response = co_await std::move(signingIn);
    } catch (const TimeoutException &) {
        // Given up, unless it has just taken effect: then the user is signed in after all.
        if (const auto user = backend->abandonEmailSignIn()) {
            response = supabase::AuthResponse{std::nullopt, *user};
        } else {
            logSignInFailure("e-mail");
            failure = delayedText;
        }
    } catch (const supabase::AuthException &error) {
        logSignInFailure("e-mail");
        // An unreachable server's transport text means nothing to the user: it counts as a
        // connection failure.
        failure = error.isNetworkFailure() ? unreachableText : QString::fromStdString(error.message());
    } catch (...) {
        logSignInFailure("e-mail");
        failure = unreachableText;
    }
    if (!self)
        co_return;

    if (failure) {
        if (!workspaceShown())
            showMessage(QStringLiteral("로그인 실패"), *failure);
    }
    else if (!response->user)
        showMessage(QStringLiteral("로그인 확인 필요"), QStringLiteral("Supabase 응답에서 사용자 정보를 받지 못했습니다."));
    else
        openHome(*response->user);
    setBusy(false);
}

QCoro::Task<> LoginFormState::runProviderSignIn(QString label, std::function<QCoro::Task<supabase::User>()> signIn)
{
    QPointer<LoginFormState> self(this);
    auto backend = backend_;
    setBusy(true);
    waitingForBrowser_ = true;

    std::optional<QString> failure; // empty text: silent
    std::optional<supabase::User> user;
    try {
        auto signingIn = withTimeout(signIn(), timeLimit_);
        user = co_await std::move(signingIn);
    } catch (const TimeoutException &) {
        // The browser may still be open: its session must not take the next URL the program
        // is handed (a payment return, say). A sign-in that has just taken effect stands.
        user = backend->abandonBrowserSignIn();
        if (!user) {
            logSignInFailure("browser");
            failure = delayedText;
        }
    } catch (const supabase::AuthException &error) {
        logSignInFailure("browser");
        const QString message = QString::fromStdString(error.message());
        failure = isCancellationMessage(message) ? QString() : message;
    } catch (const engine::PlatformException &error) {
        logSignInFailure("browser");
        failure = isCancelledPlatformError(error) ? QString() : QStringLiteral("로그인을 완료하지 못했습니다.");
    } catch (...) {
        logSignInFailure("browser");
        failure = QStringLiteral("로그인 창을 열지 못했습니다.");
    }
    if (!self)
        co_return;
    waitingForBrowser_ = false;

    if (!failure)
        openHome(*user);
    else if (!failure->isEmpty() && !workspaceShown())
        showMessage(label + QStringLiteral(" 로그인 실패"), *failure);
    setBusy(false);
}

QCoro::Task<> LoginFormState::runDialog(DialogOpener opener, bool afterPasswordReset)
{
    if (!opener)
        co_return;
    QPointer<LoginFormState> self(this);
    auto dialog = opener(email_.trimmed());
    const std::optional<QString> email = co_await std::move(dialog);
    if (!self || !email)
        co_return;
    setEmail(*email);
    if (afterPasswordReset)
        showMessage(QStringLiteral("비밀번호 변경 완료"), QStringLiteral("새 비밀번호로 로그인해주세요."));
}
