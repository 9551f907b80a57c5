#include "backend_service.h"

#include <QByteArray>

#include "base/failure_log.h"
#include "base/log_categories.h"
#include "session_store.h"
#include "supabase/errors.h"
#include "supabase/json.h"
#include "supabase/shared_flight.h"

namespace {

QString configuredUrl = QStringLiteral(CORVANTA_CLOUD_URL);
QString configuredAnonKey = QStringLiteral(CORVANTA_CLOUD_ANON_KEY);
QString configuredSiteUrl = QStringLiteral(CORVANTA_SITE_URL);
// Deliberately never deleted: requests may still be finishing while the process exits, and a
// client torn down after the application object would touch a dead event loop.
supabase::Client *sharedClient = nullptr;

// The restore of the stored session while one runs. Guards of loads started together restore
// once: a second restore could read the stored text before the first one replaced it and
// spend its refresh token again.
using RestoreFlight = supabase::SharedFlight<std::optional<supabase::User>>;
std::shared_ptr<RestoreFlight> runningRestore;

// Only the auth service's own "no" (a 4xx answer) proves a stored session worthless. Without
// an answer, or with a server error, the session may well be good on the next start.
bool isDefiniteRefusal(const std::exception_ptr &failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const supabase::AuthException &error) {
        const auto status = error.statusCode();
        return status && *status >= 400 && *status < 500;
    } catch (...) {
        // Any other kind is not the auth service's answer.
    }
    return false;
}

// What a refresh with the token of a stored session text came to.
struct StoredTokenRefresh {
    std::optional<supabase::Session> session;
    // The text may still hold a good session: the refresh failed without a refusal.
    bool keepStored = false;
};

QCoro::Task<StoredTokenRefresh> refreshWithStoredToken(QString storedText)
{
    const QByteArray bytes = storedText.toUtf8();
    const supabase::Json stored = supabase::Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!stored.is_object())
        co_return StoredTokenRefresh{};
    const auto token = stored.find("refresh_token");
    if (token == stored.end() || !token->is_string() || token->get<std::string>().empty())
        co_return StoredTokenRefresh{};
    std::exception_ptr failure;
    try {
        auto refreshing =
            BackendService::supabaseClient().auth().refreshSession(QString::fromStdString(token->get<std::string>()));
        const auto response = co_await std::move(refreshing);
        if (response.session) {
            auto storing = SessionStore::persist(*response.session);
            co_await std::move(storing);
        }
        co_return StoredTokenRefresh{response.session, false};
    } catch (...) {
        failure = std::current_exception();
    }
    qCWarning(lcSession) << "refresh with the stored token failed:" << describeFailure(failure);
    co_return StoredTokenRefresh{std::nullopt, !isDefiniteRefusal(failure)};
}

} // namespace

supabase::Client &BackendService::supabaseClient()
{
    if (!sharedClient)
        sharedClient = new supabase::Client(configuredUrl, configuredAnonKey);
    return *sharedClient;
}

bool BackendService::configureClient(const QString &url, const QString &anonKey, const QString &siteUrl)
{
    if (sharedClient)
        return false;
    configuredUrl = url;
    configuredAnonKey = anonKey;
    if (!siteUrl.isEmpty())
        configuredSiteUrl = siteUrl;
    return true;
}

QString BackendService::siteUrl()
{
    return configuredSiteUrl;
}

std::optional<supabase::User> BackendService::currentUser()
{
    const auto session = supabaseClient().auth().currentSession();
    if (!session)
        return std::nullopt;
    return session->user;
}

QCoro::Task<std::optional<supabase::User>> BackendService::runningRestoreResult()
{
    const std::shared_ptr<RestoreFlight> flight = runningRestore;
    if (!flight)
        co_return std::nullopt;
    auto settled = flight->wait();
    co_await settled;
    try {
        co_return flight->result();
    } catch (...) {
        // Its own caller reports the failure.
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<supabase::Session>> BackendService::ensureValidSession()
{
    auto &auth = supabaseClient().auth();
    auto session = auth.currentSession();
    if (!session) {
        auto restoring = restoreSessionFromStorage();
        co_await std::move(restoring);
        session = auth.currentSession();
    }
    if (!session)
        co_return std::nullopt;
    if (!session->isExpired())
        co_return session;
    if (!session->refreshToken || session->refreshToken->empty()) {
        qCDebug(lcSession) << "expired session without a refresh token: clearing the store";
        auto clearing = clearStoredSession();
        co_await std::move(clearing);
        co_return std::nullopt;
    }
    // Guards running together share this refresh (the client runs one per token).
    auto refreshing = auth.refreshSession(QString::fromStdString(*session->refreshToken));
    const auto response = co_await std::move(refreshing);
    if (response.session) {
        auto storing = persistSession(*response.session);
        co_await std::move(storing);
    }
    co_return response.session;
}

QCoro::Task<std::optional<supabase::User>> BackendService::restoreSessionFromStorage()
{
    if (runningRestore) {
        const std::shared_ptr<RestoreFlight> flight = runningRestore;
        auto settled = flight->wait();
        co_await settled;
        co_return flight->result();
    }
    const auto flight = std::make_shared<RestoreFlight>();
    runningRestore = flight;
    std::optional<supabase::User> user;
    std::exception_ptr failure;
    try {
        auto restoring = restoreStoredSessionOnce();
        user = co_await std::move(restoring);
    } catch (...) {
        failure = std::current_exception();
    }
    if (user)
        countSignIn();
    // Cleared before the waiters resume, so that a restore asked for later starts afresh.
    runningRestore.reset();
    if (failure)
        flight->fail(failure);
    else
        flight->succeed(user);
    co_return flight->result();
}

QCoro::Task<std::optional<supabase::User>> BackendService::restoreStoredSessionOnce()
{
    std::optional<QString> text;
    std::exception_ptr failure;
    try {
        auto reading = readStoredSession();
        text = co_await std::move(reading);
        if (!text || text->trimmed().isEmpty())
            co_return std::nullopt;
        auto recovering = supabaseClient().auth().recoverSession(*text);
        const auto response = co_await std::move(recovering);
        if (response.session) {
            auto storing = persistSession(*response.session);
            co_await std::move(storing);
        }
        if (response.user)
            co_return response.user;
        if (response.session)
            co_return response.session->user;
        co_return currentUser();
    } catch (...) {
        failure = std::current_exception();
    }
    qCWarning(lcSession) << "stored session not recovered:" << describeFailure(failure);
    if (supabase::isNetworkFailure(failure)) {
        // Offline: the stored session stays for the next start, and this run starts signed out.
        co_return std::nullopt;
    }
    // Unreadable or unusable stored session: its refresh token is the last chance.
    auto refreshing = refreshWithStoredToken(text.value_or(QString()));
    const StoredTokenRefresh refresh = co_await std::move(refreshing);
    if (refresh.session)
        co_return refresh.session->user;
    if (!refresh.keepStored) {
        auto clearing = clearStoredSession();
        co_await std::move(clearing);
    }
    co_return std::nullopt;
}
