#include "session_store.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <stdexcept>

#include "base/failure_log.h"
#include "base/log_categories.h"
#include "engine/value.h"
#include "host/app_host.h"
#include "supabase/json.h"

namespace {

const QString kKeychainChannel = QStringLiteral("corvanta.ai/keychain");
const QString kAppStorageChannel = QStringLiteral("corvanta.ai/app_storage");
constexpr const char *kSessionKey = "supabase_session_json";
const QString kLegacyFileName = QStringLiteral("supabase_session.json");
// Where the application-support folder is when the host does not name one.
const QString kFallbackFolderUnderHome = QStringLiteral("/.local/share/CORVANTA AI");

engine::Value sessionKeyArguments()
{
    return engine::ValueMap{{engine::Value("key"), engine::Value(kSessionKey)}};
}

void removeIfExists(const QString &path)
{
    if (QFile::exists(path) && !QFile::remove(path))
        qCWarning(lcSession) << "the legacy session file could not be removed";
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

QCoro::Task<> SessionStore::persist(supabase::Session session)
{
    auto writing = keychainWrite(QString::fromStdString(session.toJson().dump()));
    const bool written = co_await std::move(writing);
    qCDebug(lcSession) << "session stored:" << written;
    try {
        auto locating = legacySessionFile();
        removeIfExists(co_await std::move(locating));
    } catch (...) {
        // The keychain copy is what counts; a stale legacy file is only read when it is empty.
        qCWarning(lcSession) << "legacy file step skipped after storing:" << describeFailure(std::current_exception());
    }
}

QCoro::Task<> SessionStore::clear()
{
    auto deleting = keychainDelete();
    co_await std::move(deleting);
    try {
        auto locating = legacySessionFile();
        removeIfExists(co_await std::move(locating));
    } catch (...) {
        // Clearing never fails: sign-out must go on whatever the host answers.
        qCWarning(lcSession) << "legacy file step skipped while clearing:" << describeFailure(std::current_exception());
    }
    qCDebug(lcSession) << "stored session cleared";
}

QCoro::Task<std::optional<QString>> SessionStore::read()
{
    auto reading = keychainRead();
    const auto stored = co_await std::move(reading);
    if (stored && !stored->isEmpty())
        co_return stored;

    try {
        auto locating = legacySessionFile();
        const QString path = co_await std::move(locating);
        if (!QFile::exists(path))
            co_return std::nullopt;
        const auto text = readUtf8File(path);
        if (!text) {
            qCWarning(lcSession) << "the legacy session file could not be read as UTF-8 text";
            co_return std::nullopt;
        }
        if (text->trimmed().isEmpty()) {
            QFile::remove(path);
            co_return std::nullopt;
        }
        qCDebug(lcSession) << "moving the legacy session file into the keychain";
        auto writing = keychainWrite(*text);
        co_await std::move(writing);
        // Deleted even when the keychain refused the copy: the text is handed on right now and
        // will be written again by the restore that follows.
        QFile::remove(path);
        co_return text;
    } catch (...) {
        qCWarning(lcSession) << "legacy session file not read:" << describeFailure(std::current_exception());
        co_return std::nullopt;
    }
}

QCoro::Task<QString> SessionStore::legacySessionFile()
{
    auto asking = app_host::channel(kAppStorageChannel).call("applicationSupportDirectory");
    const engine::Value answer = co_await std::move(asking);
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

QCoro::Task<std::optional<QString>> SessionStore::keychainRead()
{
    try {
        auto reading = app_host::channel(kKeychainChannel).call("read", sessionKeyArguments());
        const engine::Value answer = co_await std::move(reading);
        if (const std::string *text = answer.asString())
            co_return QString::fromStdString(*text);
        co_return std::nullopt;
    } catch (...) {
        qCWarning(lcChannels) << "keychain read failed:" << describeFailure(std::current_exception());
        co_return std::nullopt;
    }
}

QCoro::Task<bool> SessionStore::keychainWrite(QString text)
{
    try {
        const engine::Value arguments = engine::ValueMap{{engine::Value("key"), engine::Value(kSessionKey)},
                                                         {engine::Value("value"), engine::Value(text.toStdString())}};
        auto writing = app_host::channel(kKeychainChannel).call("write", arguments);
        const engine::Value answer = co_await std::move(writing);
        const bool *written = answer.asBool();
        co_return written && *written;
    } catch (...) {
        qCWarning(lcChannels) << "keychain write failed:" << describeFailure(std::current_exception());
        co_return false;
    }
}

QCoro::Task<> SessionStore::keychainDelete()
{
    try {
        auto deleting = app_host::channel(kKeychainChannel).call("delete", sessionKeyArguments());
        co_await std::move(deleting);
    } catch (...) {
        // Nothing to do: a leftover item is replaced by the next sign-in.
        qCWarning(lcChannels) << "keychain delete failed:" << describeFailure(std::current_exception());
    }
}
