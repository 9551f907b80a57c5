#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

#include "supabase/client.h"

// The application's only door to the cloud: the one client every call shares, the session
// guard run before each repository call, and the store that keeps the signed-in session
// across runs in the keychain (moving an older session file there on first read).
//
// Create an instance wherever one is needed; all instances share the client, so the
// signed-in state is the client's. The store operations are static so that a pending one
// never depends on the instance that started it.
class BackendService {
public:
    // Set while a browser sign-in runs; guards only this instance.
    bool oauthInProgress = false;

    // The single client of the run, created on the first call from the compiled-in address
    // and public key, and never replaced or closed.
    static supabase::Client &supabaseClient();

    // Points the client at another project. Only effective before the client's first use
    // (tests and tools); answers false once the client exists.
    static bool configureClient(const QString &url, const QString &anonKey);

    // The current session's user; nothing without a current session.
    static std::optional<supabase::User> currentUser();

    // The current session, restored from the store when there is none and refreshed when it
    // is about to expire (the refreshed one is stored). Nothing when no usable session exists;
    // a failed refresh reaches the caller as the auth client's error.
    static QCoro::Task<std::optional<supabase::Session>> ensureValidSession();

    // Installs the stored session (refreshing it when expired) and stores it again; falls back
    // to its refresh token; clears the store when neither works. The restored user or nothing.
    static QCoro::Task<std::optional<supabase::User>> restoreSessionFromStorage();

    // A new session from the "refresh_token" of the stored text, stored on success; nothing on
    // any failure.
    static QCoro::Task<std::optional<supabase::Session>> restoreFromRefreshToken(QString storedText);

    // Writes the session's stored form to the keychain and removes the legacy file.
    static QCoro::Task<> persistSession(supabase::Session session);

    // Deletes the keychain item and the legacy file. Never fails.
    static QCoro::Task<> clearStoredSession();

    // The keychain's text, else the legacy file's text moved into the keychain; nothing when
    // neither holds a session.
    static QCoro::Task<std::optional<QString>> readStoredSession();

    // The legacy session file's path in the application-support folder (created if missing).
    // A failure of the host call or of creating the folder is raised to the caller.
    static QCoro::Task<QString> legacySessionFile();

    // The keychain item's text; nothing when absent or when the channel fails.
    static QCoro::Task<std::optional<QString>> keychainReadSession();
    // The channel's answer; false when it answers null or fails.
    static QCoro::Task<bool> keychainWriteSession(QString text);
    // Ignores the channel's answer and failures.
    static QCoro::Task<> keychainDeleteSession();
};
