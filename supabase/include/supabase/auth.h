#pragma once

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <map>
#include <memory>
#include <optional>

#include "supabase/json.h"
#include "supabase/session.h"
#include "supabase/user.h"

namespace supabase {

namespace detail {
class Transport;
} // namespace detail
template<typename T>
class SharedFlight;

// What a sign-in, sign-up or refresh answered: a session, a user, both or neither.
struct AuthResponse {
    std::optional<Session> session;
    std::optional<User> user;
};

// What a sign-in does with the session it answers: makes it the current session at once, or
// only answers it, for a caller that decides once the answer is in whether it takes effect
// (setSession when it does, endSession when it does not).
enum class SessionInstall { Now, ByCaller };

// The auth service (endpoints under /auth/v1). Reached as Client::auth(). Every failure is an
// AuthException: a refusal carries the HTTP status and the service's error code; a request
// that got no answer carries neither. Operations that answer a session install it as the
// client's current session.
class Auth {
public:
    explicit Auth(detail::Transport &transport);

    std::optional<Session> currentSession() const;
    std::optional<User> currentUser() const;

    // POST /token?grant_type=password.
    QCoro::Task<AuthResponse> signInWithPassword(QString email, QString password,
                                                 SessionInstall install = SessionInstall::Now);

    // POST /token?grant_type=refresh_token. An answer without a session fails. Callers that
    // ask with the same token while its refresh is running share that one request and its
    // outcome: the service honours a refresh token once, so a second use could end the session.
    QCoro::Task<AuthResponse> refreshSession(QString refreshToken);

    // POST /signup?redirect_to=...; data is the user metadata. When the service confirms
    // addresses by mail the answer has a user and no session.
    QCoro::Task<AuthResponse> signUp(QString email, QString password, Json data = nullptr,
                                     QString emailRedirectTo = {});

    // POST /resend?redirect_to=... with the mail type (for example "signup").
    QCoro::Task<> resend(QString type, QString email, QString emailRedirectTo = {});

    // The provider's authorisation address: /authorize?provider=...&redirect_to=... (implicit
    // flow, so the tokens come back in the redirect's fragment).
    QUrl getOAuthSignInUrl(const QString &provider, const QString &redirectTo = {}) const;

    // Takes the session from a sign-in redirect: its fragment (and query) parameters.
    // "error_description" (or "error") there fails with that text; otherwise the tokens are
    // required and the user is fetched with GET /user under the new access token.
    QCoro::Task<Session> getSessionFromUrl(QUrl url, SessionInstall install = SessionInstall::Now);

    // Makes the session the current one, as it is (no request).
    void setSession(Session session);

    // Installs the session stored as Session::toJson text; an expired one is refreshed with its
    // refresh token first. Text without a usable session, or expired without a refresh token,
    // fails.
    QCoro::Task<AuthResponse> recoverSession(QString json);

    // Drops the current session, then asks the service to end it (endSession).
    QCoro::Task<> signOut();

    // Asks the service to end this session (POST /logout?scope=local under its access token),
    // current or not; the current session is left as it is. The service's 401, 403 and 404
    // answers (the session is already gone) are ignored; other failures are raised.
    QCoro::Task<> endSession(Session session);

    // PUT /user {"data": data}: replaces the user metadata; the current session's user becomes
    // the answer. Fails without a current session.
    QCoro::Task<User> updateUser(Json data);

private:
    QCoro::Task<AuthResponse> requestRefresh(QString refreshToken);

    detail::Transport &transport_;
    // The refreshes running now, by refresh token.
    std::map<QString, std::shared_ptr<SharedFlight<AuthResponse>>> refreshing_;
};

} // namespace supabase
