#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

#include "supabase/session.h"

// Keeps the signed-in session across runs: the keychain item "supabase_session_json" through
// the host's keychain channel, and the one-time move of the older "supabase_session.json" file
// from the application-support folder into it. Every operation is static, so that a pending
// one never depends on whoever started it.
class SessionStore {
public:
    // Writes the session's stored form to the keychain, then removes the legacy file.
    static QCoro::Task<> persist(supabase::Session session);

    // Deletes the keychain item and the legacy file. Never fails.
    static QCoro::Task<> clear();

    // The keychain's text, else the legacy file's text moved into the keychain; nothing when
    // neither holds a session.
    static QCoro::Task<std::optional<QString>> read();

    // The legacy session file's path in the application-support folder (created if missing).
    // A failure of the host call or of creating the folder is raised to the caller.
    static QCoro::Task<QString> legacySessionFile();

    // The keychain item's text; nothing when absent or when the channel fails.
    static QCoro::Task<std::optional<QString>> keychainRead();
    // The channel's answer; false when it answers null or fails.
    static QCoro::Task<bool> keychainWrite(QString text);
    // Ignores the channel's answer and failures.
    static QCoro::Task<> keychainDelete();
};
