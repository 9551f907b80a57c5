#include "supabase/auth.h"

#include "log.h"
#include "supabase/shared_flight.h"
#include "supabase/errors.h"
#include "transport.h"

namespace supabase {

using detail::Method;
using detail::QueryItems;

namespace {

AuthException refusal(const detail::HttpResponse &response, const Json &body)
{
    std::string message = detail::firstText(body, {"msg", "message", "error_description", "error"})
                              .value_or(detail::textOf(body));
    if (message.empty())
        message = !response.reasonPhrase.empty() ? response.reasonPhrase
                                                 : "Request failed with status " + std::to_string(response.status);
    // The auth service answers its errors as JSON objects; a server failure without one came
    // from whatever stands in front of it, and says nothing about the request.
    if (response.status >= 500 && !body.is_object())
        return AuthException::networkFailure(message, response.status);
    std::optional<std::string> code;
    for (const char *key : {"error_code", "code"}) {
        if (body.is_object() && body.contains(key) && body[key].is_string()) {
            code = body[key].get<std::string>();
            break;
        }
    }
    return AuthException(message, response.status, code);
}

struct Call {
    Method method;
    QString path; // under /auth/v1
    QueryItems query;
    std::optional<Json> body;
    QString bearer; // empty: the client's usual token
};

// One request to the auth service, answering the decoded body of a 2xx answer.
QCoro::Task<Json> call(detail::Transport &transport, Call call)
{
    QNetworkRequest request = transport.request(transport.endpoint("/auth/v1" + call.path, call.query), call.bearer);
    QByteArray payload;
    if (call.method != Method::Get)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (call.body)
        payload = detail::jsonBytes(*call.body);
    detail::HttpResponse response;
    try {
        response = co_await transport.send(call.method, request, payload);
    } catch (const NetworkException &error) {
        throw AuthException::networkFailure(error.what());
    }
    Json decoded = detail::decodeBody(response.body);
    if (!response.ok())
        throw refusal(response, decoded);
    co_return decoded;
}

std::optional<User> userOf(const Json &answer)
{
    const auto hasId = [](const Json &value) {
        return value.is_object() && value.contains("id") && value["id"].is_string();
    };
    if (answer.is_object() && answer.contains("user") && hasId(answer["user"]))
        return User(answer["user"]);
    if (hasId(answer))
        return User(answer);
    return std::nullopt;
}

AuthResponse responseOf(const Json &answer)
{
    AuthResponse response;
    response.session = Session::fromJson(answer);
    response.user = response.session ? response.session->user : userOf(answer);
    return response;
}

QueryItems redirect(const QString &redirectTo)
{
    if (redirectTo.isEmpty())
        return {};
    return {{QStringLiteral("redirect_to"), redirectTo}};
}

} // namespace

Auth::Auth(detail::Transport &transport) : transport_(transport) {}

std::optional<Session> Auth::currentSession() const
{
    return transport_.session;
}

std::optional<User> Auth::currentUser() const
{
    if (!transport_.session)
        return std::nullopt;
    return transport_.session->user;
}

QCoro::Task<AuthResponse> Auth::signInWithPassword(QString email, QString password, SessionInstall install)
{
    // Arguments are built before co_await: g++ 12 mishandles temporaries inside co_await
    // expressions (double destruction), so every call below passes named values.
    Call request{Method::Post, "/token", {{"grant_type", "password"}},
                 Json{{"email", email.toStdString()}, {"password", password.toStdString()}}, {}};
    const Json answer = co_await call(transport_, std::move(request));
    AuthResponse response = responseOf(answer);
    if (response.session && install == SessionInstall::Now)
        transport_.session = response.session;
    co_return response;
}

QCoro::Task<AuthResponse> Auth::refreshSession(QString refreshToken)
{
    if (refreshToken.isEmpty())
        throw AuthException("Auth session missing!");
    if (const auto running = refreshing_.find(refreshToken); running != refreshing_.end()) {
        const std::shared_ptr<SharedFlight<AuthResponse>> flight = running->second;
        qCDebug(detail::lcClient) << "refresh: joining the one already running";
        auto settled = flight->wait();
        co_await settled;
        co_return flight->result();
    }
    const auto flight = std::make_shared<SharedFlight<AuthResponse>>();
    refreshing_[refreshToken] = flight;
    std::optional<AuthResponse> response;
    std::exception_ptr failure;
    try {
        auto requesting = requestRefresh(refreshToken);
        response = co_await std::move(requesting);
    } catch (...) {
        failure = std::current_exception();
    }
    // Removed before the waiters resume, so that a refresh asked for later starts afresh.
    refreshing_.erase(refreshToken);
    if (failure)
        flight->fail(failure);
    else
        flight->succeed(*response);
    co_return flight->result();
}

QCoro::Task<AuthResponse> Auth::requestRefresh(QString refreshToken)
{
    Call request{Method::Post, "/token", {{"grant_type", "refresh_token"}},
                 Json{{"refresh_token", refreshToken.toStdString()}}, {}};
    const Json answer = co_await call(transport_, std::move(request));
    AuthResponse response = responseOf(answer);
    if (!response.session)
        throw AuthException("Auth session missing!");
    transport_.session = response.session;
    co_return response;
}

QCoro::Task<AuthResponse> Auth::signUp(QString email, QString password, Json data, QString emailRedirectTo)
{
    Json body{{"email", email.toStdString()}, {"password", password.toStdString()}};
    body["data"] = data.is_null() ? Json::object() : data;
    Call request{Method::Post, "/signup", redirect(emailRedirectTo), std::move(body), {}};
    const Json answer = co_await call(transport_, std::move(request));
    AuthResponse response = responseOf(answer);
    if (response.session)
        transport_.session = response.session;
    co_return response;
}

QCoro::Task<> Auth::resend(QString type, QString email, QString emailRedirectTo)
{
    Call request{Method::Post, "/resend", redirect(emailRedirectTo),
                 Json{{"email", email.toStdString()}, {"type", type.toStdString()}}, {}};
    co_await call(transport_, std::move(request));
}

QUrl Auth::getOAuthSignInUrl(const QString &provider, const QString &redirectTo) const
{
    QueryItems query{{QStringLiteral("provider"), provider}};
    for (auto &item : redirect(redirectTo))
        query.push_back(std::move(item));
    return transport_.endpoint("/auth/v1/authorize", query);
}

QCoro::Task<Session> Auth::getSessionFromUrl(QUrl url, SessionInstall install)
{
    // Both parts are read; the fragment, where the implicit flow puts the tokens, wins.
    Json params = Json::object();
    for (const QString &part : {url.query(QUrl::FullyEncoded), url.fragment(QUrl::FullyEncoded)}) {
        for (const auto &[key, value] : detail::decodeForm(part))
            params[key.toStdString()] = value.toStdString();
    }
    const auto param = [&params](const char *key) -> std::optional<std::string> {
        auto it = params.find(key);
        return it != params.end() ? std::optional(it->get<std::string>()) : std::nullopt;
    };

    if (auto description = param("error_description")) {
        std::optional<int> status;
        if (auto code = param("error_code")) {
            if (auto n = detail::integerOf(Json(*code)); n && *n >= 100 && *n <= 999)
                status = static_cast<int>(*n);
        }
        throw AuthException(*description, status, param("error"));
    }
    if (auto error = param("error"))
        throw AuthException(*error, std::nullopt, *error);
    for (const char *key : {"access_token", "expires_in", "refresh_token", "token_type"}) {
        if (!param(key) || param(key)->empty())
            throw AuthException(std::string("No ") + key + " detected.");
    }
    if (!detail::integerOf(params["expires_in"]))
        throw AuthException("Invalid expires_in.");

    Call request{Method::Get, "/user", {}, std::nullopt, QString::fromStdString(*param("access_token"))};
    const Json user = co_await call(transport_, std::move(request));
    const auto found = userOf(user);
    if (!found)
        throw AuthException("No user found.");
    params["user"] = found->json();
    auto session = Session::fromJson(params);
    if (!session)
        throw AuthException("No user found.");
    if (install == SessionInstall::Now)
        transport_.session = session;
    co_return *session;
}

void Auth::setSession(Session session)
{
    transport_.session = std::move(session);
}

QCoro::Task<AuthResponse> Auth::recoverSession(QString json)
{
    const QByteArray text = json.toUtf8();
    const Json stored = detail::parseJson(text);
    auto session = Session::fromJson(stored);
    if (!session)
        throw AuthException("Current session is missing data.");
    if (session->isExpired()) {
        if (!session->refreshToken || session->refreshToken->empty())
            throw AuthException("Session expired.");
        const QString refreshToken = QString::fromStdString(*session->refreshToken);
        co_return co_await refreshSession(refreshToken);
    }
    transport_.session = session;
    co_return AuthResponse{session, session->user};
}

QCoro::Task<> Auth::signOut()
{
    const std::optional<Session> ending = transport_.session;
    transport_.session.reset();
    if (!ending)
        co_return;
    auto ended = endSession(*ending);
    co_await std::move(ended);
}

QCoro::Task<> Auth::endSession(Session session)
{
    try {
        Call request{Method::Post, "/logout", {{"scope", "local"}}, std::nullopt,
                     QString::fromStdString(session.accessToken)};
        co_await call(transport_, std::move(request));
    } catch (const AuthException &error) {
        // The session is already unknown or revoked on the server: nothing left to end.
        const auto status = error.statusCode();
        if (!status || (*status != 401 && *status != 403 && *status != 404))
            throw;
        qCDebug(detail::lcClient) << "sign-out: the server no longer knew the session, status" << *status;
    }
}

QCoro::Task<User> Auth::updateUser(Json data)
{
    if (!transport_.session)
        throw AuthException("Not logged in.");
    Call request{Method::Put, "/user", {}, Json{{"data", data}}, {}};
    const Json answer = co_await call(transport_, std::move(request));
    auto user = userOf(answer);
    if (!user)
        throw AuthException("No user found.");
    if (transport_.session)
        transport_.session->user = *user;
    co_return *user;
}

} // namespace supabase
