// Sign-in, sign-up and password-reset operations of BackendService.

#include "backend_service.h"

#include <chrono>

#include "base/failure_log.h"
#include "base/log_categories.h"
#include "callback_url.h"
#include "cloud/models/json_reading.h"
#include "host/app_host.h"
#include "host/auth_session_call.h"
#include "supabase/errors.h"

using supabase::AuthException;
using supabase::Json;

namespace {

// The browser may sit on the provider's page for a long time; beyond this the user has
// given up or the hand-back failed, and the sign-in page must become usable again.
constexpr std::chrono::seconds kAuthSessionLimit{90};

const char *const kSignInInProgress = "이미 로그인 진행 중입니다. 잠시 후 다시 시도해주세요.";
const QString kPasswordResetNetworkError = QStringLiteral("네트워크 오류로 요청을 처리하지 못했습니다.");

// Where the confirmation mail's link lands: a page of the product site.
QString emailConfirmationAddress()
{
    return BackendService::siteUrl() + QStringLiteral("/functions/v1/confirm-email");
}

quint64 signInsTakenEffect = 0;

} // namespace

void BackendService::countSignIn()
{
    ++signInsTakenEffect;
}

quint64 BackendService::signInCount()
{
    return signInsTakenEffect;
}

QCoro::Task<> BackendService::adoptSession(supabase::Session session)
{
    supabaseClient().auth().setSession(session);
    countSignIn();
    auto storing = persistSession(std::move(session));
    co_await std::move(storing);
}

QCoro::Task<> BackendService::discardSession(supabase::Session session)
{
    try {
        auto ending = supabaseClient().auth().endSession(std::move(session));
        co_await std::move(ending);
    } catch (...) {
        qCWarning(lcSession) << "a session that took no effect was not ended:"
                             << describeFailure(std::current_exception());
    }
}

std::optional<supabase::User> BackendService::SignInAttempt::giveUp()
{
    if (!signedIn_)
        givenUp_ = true;
    return signedIn_;
}

QCoro::Task<> BackendService::takeEffect(supabase::Session session, std::shared_ptr<SignInAttempt> attempt)
{
    const bool overtaken = attempt && signInCount() != attempt->startedAt_;
    if (attempt && (attempt->givenUp() || overtaken)) {
        // The page has told the user this sign-in failed, or has made way for the user another
        // sign-in brought: it must change nothing, here or on the server.
        if (overtaken)
            qCDebug(lcSession) << "another sign-in took effect while this one ran: its session is ended";
        else
            qCDebug(lcSession) << "the answer of a sign-in given up came: its session is ended";
        auto discarding = discardSession(std::move(session));
        co_await std::move(discarding);
        throw AuthException(kSignInAbandoned);
    }
    if (attempt)
        attempt->signedIn_ = session.user;
    auto adopting = adoptSession(std::move(session));
    co_await std::move(adopting);
}

QCoro::Task<supabase::AuthResponse> BackendService::signInWithEmail(QString email, QString password,
                                                                    std::shared_ptr<SignInAttempt> attempt)
{
    auto granting = supabaseClient().auth().signInWithPassword(email, password, supabase::SessionInstall::ByCaller);
    const supabase::AuthResponse response = co_await std::move(granting);
    if (response.session) {
        auto taking = takeEffect(*response.session, attempt);
        co_await std::move(taking);
    } else if (attempt && attempt->givenUp()) {
        throw AuthException(kSignInAbandoned);
    }
    if (response.user) {
        auto withdrawing = cancelAccountDeletion();
        co_await std::move(withdrawing);
    }
    co_return response;
}

QCoro::Task<> BackendService::cancelAccountDeletion()
{
    if (!supabaseClient().auth().currentSession())
        co_return;
    try {
        co_await supabaseClient().rpc(QStringLiteral("cancel_account_deletion"));
    } catch (...) {
        // Signing in must not fail because a pending deletion could not be withdrawn.
        qCWarning(lcCloud) << "cancel_account_deletion failed:" << describeFailure(std::current_exception());
    }
}

QCoro::Task<supabase::User> BackendService::signInWithApple()
{
    return signInWithOAuth(QStringLiteral("apple"));
}

QCoro::Task<supabase::User> BackendService::signInWithGoogle()
{
    return signInWithOAuth(QStringLiteral("google"));
}

QCoro::Task<supabase::User> BackendService::signInWithOAuth(QString provider)
{
    if (oauthInProgress)
        throw AuthException(kSignInInProgress);
    oauthInProgress = true;
    const auto attempt = std::make_shared<SignInAttempt>();
    attempt_.running = attempt;
    // The page that owns this instance may close while the browser is open.
    const std::weak_ptr<char> alive = attempt_.watch();
    BackendService *const self = this;
    const auto release = [&alive, self] {
        if (!alive.expired())
            self->oauthInProgress = false;
    };
    try {
        auto &auth = supabaseClient().auth();
        const QUrl address = auth.getOAuthSignInUrl(provider, kLoginCallbackUrl);
        auto answering = startAuthSession(address, kCallbackScheme,
                                          std::chrono::duration_cast<std::chrono::milliseconds>(kAuthSessionLimit));
        std::exception_ptr hostFailure;
        QString callback;
        try {
            callback = co_await std::move(answering);
        } catch (...) {
            hostFailure = std::current_exception();
        }
        // Whatever arrives for an attempt that was given up is not used: the caller has gone
        // or shown its own message.
        if (attempt->givenUp())
            throw AuthException(kSignInAbandoned);
        if (hostFailure)
            std::rethrow_exception(hostFailure);
        auto checking = auth.getSessionFromUrl(parseCallbackUrl(callback), supabase::SessionInstall::ByCaller);
        const supabase::Session session = co_await std::move(checking);
        auto taking = takeEffect(session, attempt);
        co_await std::move(taking);
        qCDebug(lcSession) << "signed in through the browser";
        release();
        co_return session.user;
    } catch (...) {
        qCWarning(lcSession) << "browser sign-in failed:" << describeFailure(std::current_exception());
        release();
        throw;
    }
}

std::optional<supabase::User> BackendService::abandonOAuth()
{
    const auto attempt = attempt_.running.lock();
    if (!attempt || attempt->givenUp())
        return std::nullopt;
    if (auto user = attempt->giveUp())
        return user;
    qCDebug(lcSession) << "browser sign-in given up";
    cancelAuthSession();
    return std::nullopt;
}

QCoro::Task<ActionResult> BackendService::signUp(QString email, QString password, bool marketingOptIn)
{
    ActionResult result = ActionResult::succeeded();
    try {
        auto &auth = supabaseClient().auth();
        // Built outside the awaited call: g++ 12 cannot keep a braced literal in a coroutine frame.
        Json metadata = Json::object();
        metadata["marketing_opt_in"] = marketingOptIn;
        co_await auth.signUp(email.trimmed(), password, std::move(metadata), emailConfirmationAddress());
        // A service that confirms at once answers a session; the user signs in only after
        // confirming the address.
        co_await auth.signOut();
    } catch (const AuthException &error) {
        qCWarning(lcSession) << "sign-up refused:" << describeFailure(std::current_exception());
        result = {false, describeSignUpError(QString::fromStdString(error.message()))};
    } catch (...) {
        qCWarning(lcSession) << "sign-up failed:" << describeFailure(std::current_exception());
        result = ActionResult::signUpFailed();
    }
    co_return result;
}

QString BackendService::describeSignUpError(const QString &message)
{
    const QString lower = message.toLower();
    if (lower.contains(QLatin1String("already")) || lower.contains(QLatin1String("registered")))
        return QStringLiteral("이미 가입된 이메일입니다.");
    if (lower.contains(QLatin1String("password")))
        return QStringLiteral("비밀번호는 영문, 숫자, 특수문자를 포함해 8자 이상이어야 합니다.");
    return QStringLiteral("가입에 실패했습니다. 잠시 후 다시 시도해주세요.");
}

QCoro::Task<ActionResult> BackendService::resendSignupEmail(QString email)
{
    try {
        co_await supabaseClient().auth().resend(QStringLiteral("signup"), email.trimmed(), emailConfirmationAddress());
    } catch (...) {
        qCWarning(lcSession) << "resend of the sign-up mail failed:" << describeFailure(std::current_exception());
        co_return ActionResult::resendFailed();
    }
    co_return ActionResult::succeeded();
}

QCoro::Task<bool> BackendService::isEmailRegistered(QString email)
{
    try {
        Json params = Json::object();
        params["p_email"] = email.trimmed().toStdString();
        const Json reply = co_await supabaseClient().rpc(QStringLiteral("check_email_registered"), std::move(params));
        co_return flag(reply, "exists");
    } catch (...) {
        // Unknown counts as free: the sign-up itself still refuses a taken address.
        qCWarning(lcCloud) << "check_email_registered failed:" << describeFailure(std::current_exception());
        co_return false;
    }
}

QCoro::Task<ActionResult> BackendService::invokePasswordResetCode(Json body)
{
    try {
        const Json reply = co_await supabaseClient().functions().invoke(QStringLiteral("password-reset-code"),
                                                                       std::move(body));
        if (!reply.is_object())
            co_return ActionResult{false, std::nullopt};
        co_return ActionResult{flag(reply, "success"), textValue(reply, "message")};
    } catch (...) {
        // Refusals the user should read come with status 200; anything else is the network's.
        qCWarning(lcCloud) << "password-reset-code failed:" << describeFailure(std::current_exception());
        co_return ActionResult{false, kPasswordResetNetworkError};
    }
}

QCoro::Task<> BackendService::signOut()
{
    co_await clearStoredSession();
    co_await supabaseClient().auth().signOut();
}
