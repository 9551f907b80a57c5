#include "backend_service.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <stdexcept>

#include "app_host.h"
#include "engine/value.h"
#include "supabase/json.h"

namespace {

const QString kKeychainChannel = QStringLiteral("corvanta.ai/keychain");
const QString kAppStorageChannel = QStringLiteral("corvanta.ai/app_storage");
constexpr const char *kSessionKey = "supabase_session_json";
const QString kLegacyFileName = QStringLiteral("supabase_session.json");
// Where the application-support folder is when the host does not name one.
const QString kFallbackFolderUnderHome = QStringLiteral("/.local/share/CORVANTA AI");

QString configuredUrl = QStringLiteral(CORVANTA_CLOUD_URL);
QString configuredAnonKey = QStringLiteral(CORVANTA_CLOUD_ANON_KEY);
// Deliberately never deleted: requests may still be finishing while the process exits, and a
// client torn down after the application object would touch a dead event loop.
supabase::Client *sharedClient = nullptr;

engine::Value sessionKeyArguments()
{
    return engine::ValueMap{{engine::Value("key"), engine::Value(kSessionKey)}};
}

void removeIfExists(const QString &path)
{
    if (QFile::exists(path))
        QFile::remove(path);
}

// The whole file as UTF-8; malformed bytes count as a failed read, as with any other I/O error.
std::optional<QString> readUtf8File(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

supabase::Client &BackendService::supabaseClient()
{
    if (!sharedClient)
        sharedClient = new supabase::Client(configuredUrl, configuredAnonKey);
    return *sharedClient;
}

bool BackendService::configureClient(const QString &url, const QString &anonKey)
{
    if (sharedClient)
        return false;
    configuredUrl = url;
    configuredAnonKey = anonKey;
    return true;
}

std::optional<supabase::User> BackendService::currentUser()
{
    const auto session = supabaseClient().auth().currentSession();
    if (!session)
        return std::nullopt;
    return session->user;
}

QCoro::Task<std::optional<supabase::Session>> BackendService::ensureValidSession()
{
    auto &auth = supabaseClient().auth();
    auto session = auth.currentSession();
    if (!session) {
        co_await restoreSessionFromStorage();
        session = auth.currentSession();
    }
    if (!session)
        co_return std::nullopt;
    if (!session->isExpired())
        co_return session;
    if (!session->refreshToken || session->refreshToken->empty()) {
        co_await clearStoredSession();
        co_return std::nullopt;
    }
    const auto response = co_await auth.refreshSession(QString::fromStdString(*session->refreshToken));
    if (response.session)
        co_await persistSession(*response.session);
    co_return response.session;
}

QCoro::Task<std::optional<supabase::User>> BackendService::restoreSessionFromStorage()
{
    std::optional<QString> text;
    try {
        text = co_await readStoredSession();
        if (!text || text->trimmed().isEmpty())
            co_return std::nullopt;
        auto &auth = supabaseClient().auth();
        const auto response = co_await auth.recoverSession(*text);
        if (response.session)
            co_await persistSession(*response.session);
        if (response.user)
            co_return response.user;
        if (response.session)
            co_return response.session->user;
        co_return currentUser();
    } catch (...) {
        // Unreadable or unusable stored session: the refresh token below is the last chance.
    }
    const auto session = co_await restoreFromRefreshToken(text.value_or(QString()));
    if (session)
        co_return session->user;
    co_await clearStoredSession();
    co_return std::nullopt;
}

QCoro::Task<std::optional<supabase::Session>> BackendService::restoreFromRefreshToken(QString storedText)
{
    try {
        const QByteArray bytes = storedText.toUtf8();
        const supabase::Json stored = supabase::Json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (!stored.is_object())
            co_return std::nullopt;
        const auto token = stored.find("refresh_token");
        if (token == stored.end() || !token->is_string() || token->get<std::string>().empty())
            co_return std::nullopt;
        const auto response =
            co_await supabaseClient().auth().refreshSession(QString::fromStdString(token->get<std::string>()));
        if (response.session)
            co_await persistSession(*response.session);
        co_return response.session;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> BackendService::persistSession(supabase::Session session)
{
    co_await keychainWriteSession(QString::fromStdString(session.toJson().dump()));
    try {
        removeIfExists(co_await legacySessionFile());
    } catch (...) {
        // The keychain copy is what counts; a stale legacy file is only read when it is empty.
    }
}

QCoro::Task<> BackendService::clearStoredSession()
{
    co_await keychainDeleteSession();
    try {
        removeIfExists(co_await legacySessionFile());
    } catch (...) {
        // Clearing never fails: sign-out must go on whatever the host answers.
    }
}

QCoro::Task<std::optional<QString>> BackendService::readStoredSession()
{
    const auto stored = co_await keychainReadSession();
    if (stored && !stored->isEmpty())
        co_return stored;

    try {
        const QString path = co_await legacySessionFile();
        if (!QFile::exists(path))
            co_return std::nullopt;
        const auto text = readUtf8File(path);
        if (!text)
            co_return std::nullopt;
        if (text->trimmed().isEmpty()) {
            QFile::remove(path);
            co_return std::nullopt;
        }
        co_await keychainWriteSession(*text);
        // Deleted even when the keychain refused the copy: the text is handed on right now and
        // will be written again by the restore that follows.
        QFile::remove(path);
        co_return text;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<QString> BackendService::legacySessionFile()
{
    const engine::Value answer = co_await app_host::channel(kAppStorageChannel).call("applicationSupportDirectory");
    QString folder;
    if (const std::string *path = answer.asString()) {
        folder = QString::fromStdString(*path);
    } else if (answer.isNull()) {
        const QByteArray home = qgetenv("HOME");
        if (home.isEmpty())
            throw std::runtime_error("no application-support folder: the host named none and HOME is unset");
        folder = QString::fromLocal8Bit(home) + kFallbackFolderUnderHome;
    } else {
        throw std::runtime_error("applicationSupportDirectory answered a value that is not text");
    }
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot create the application-support folder");
    co_return folder + QLatin1Char('/') + kLegacyFileName;
}

QCoro::Task<std::optional<QString>> BackendService::keychainReadSession()
{
    try {
        const engine::Value answer = co_await app_host::channel(kKeychainChannel).call("read", sessionKeyArguments());
        if (const std::string *text = answer.asString())
            co_return QString::fromStdString(*text);
        co_return std::nullopt;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<bool> BackendService::keychainWriteSession(QString text)
{
    try {
        const engine::Value arguments = engine::ValueMap{{engine::Value("key"), engine::Value(kSessionKey)},
                                                         {engine::Value("value"), engine::Value(text.toStdString())}};
        const engine::Value answer = co_await app_host::channel(kKeychainChannel).call("write", arguments);
        const bool *written = answer.asBool();
        co_return written && *written;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<> BackendService::keychainDeleteSession()
{
    try {
        co_await app_host::channel(kKeychainChannel).call("delete", sessionKeyArguments());
    } catch (...) {
        // Nothing to do: a leftover item is replaced by the next sign-in.
    }
}
