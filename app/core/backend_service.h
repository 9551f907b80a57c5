#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

#include "supabase/client.h"

// ---- Sign-in, account and callback operations: includes ----
#include <QStringList>

#include <functional>
#include <memory>

#include "engine/standard_codec.h"
#include "models/action_result.h"

class PaymentReturnEvents;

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

    // ---- Sign-in and account operations (backend_sign_in.cpp, backend_account.cpp) ----
    // Failures the application raises itself are supabase::AuthException with a Korean
    // message and no status or code; every other failure reaches the caller unchanged unless
    // stated below.

    // Password sign-in. Stores the answer's session and, when it has a user, withdraws a
    // pending account deletion. Answers the auth client's answer.
    static QCoro::Task<supabase::AuthResponse> signInWithEmail(QString email, QString password);

    // Browser sign-in through the host's "corvanta.ai/auth_session" channel. Refused at once
    // while this instance runs one; the host gets at most 90 s to answer. Answers the
    // signed-in user (the session is stored). The instance may be destroyed meanwhile.
    QCoro::Task<supabase::User> signInWithOAuth(QString provider);
    QCoro::Task<supabase::User> signInWithApple();
    QCoro::Task<supabase::User> signInWithGoogle();

    // "cancel_account_deletion" when signed in; its answer and failures are ignored.
    static QCoro::Task<> cancelAccountDeletion();

    // Creates the account and signs out locally at once (the address is confirmed by mail
    // first). Never fails: the outcome and the text to show are in the result.
    static QCoro::Task<ActionResult> signUp(QString email, QString password, bool marketingOptIn);
    // The text shown for an auth service's refusal of a sign-up.
    static QString describeSignUpError(const QString &message);
    // Sends the confirmation mail again. Never fails.
    static QCoro::Task<ActionResult> resendSignupEmail(QString email);
    // True only when the service says the address is taken; false on any failure.
    static QCoro::Task<bool> isEmailRegistered(QString email);
    // One action of the "password-reset-code" function ({"action": "request"|"verify"|
    // "reset", ...}). Never fails: any failure answers the network text.
    static QCoro::Task<ActionResult> invokePasswordResetCode(supabase::Json body);

    // Forgets the stored session, then ends the current one.
    static QCoro::Task<> signOut();

    // Asks for the account to be deleted; false when no session could be found.
    static QCoro::Task<bool> requestAccountDeletion();
    // The user's "user_profiles" row (display_name, avatar_url, email), or nothing.
    static QCoro::Task<std::optional<supabase::Json>> fetchUserProfile(supabase::User user);
    // Saves the profile row, then copies the name (and picture) into the user metadata.
    // Answers the updated user; a refused metadata update still answers the current user.
    static QCoro::Task<supabase::User> upsertUserProfile(QString displayName, std::optional<QString> avatarUrl);
    // Lets the user pick a picture on the host and uploads it into "avatars". Answers its
    // public address, or nothing when the user cancelled.
    static QCoro::Task<std::optional<QString>> pickAndUploadProfileImage();

    // ---- Sign-in callbacks and payment returns (auth_callbacks.cpp) ----
    using AuthErrorCallback = std::function<void(const QString &message)>;
    using SignedInCallback = std::function<void(const supabase::User &user)>;

    // The application-wide payment-return events (one signal, no payload), created on first
    // use and kept for the whole run.
    static PaymentReturnEvents &paymentReturns();
    static void notifyPaymentReturn();
    // True when the URL text names a payment or checkout return.
    static bool isPaymentReturnUrl(const QString &url);

    // Routes the host's pushed URLs to these callbacks from now on (replacing any earlier
    // pair), then handles the URLs the host queued. The callbacks stay installed after the
    // caller is gone: they must guard whatever they touch. A queued URL that cannot be parsed
    // does not stop the others; the first such failure is raised after all are handled.
    static QCoro::Task<> listenForAuthCallbacks(AuthErrorCallback onError, SignedInCallback onSignedIn);
    static QCoro::Task<QStringList> takePendingAuthCallbackUrls();
    // A payment return raises one event; a sign-in callback becomes the current, stored
    // session and reaches onSignedIn; everything else reaches onError. Only a URL that cannot
    // be parsed is raised to the caller.
    static QCoro::Task<> handleCallbackUrl(QString url, AuthErrorCallback onError, SignedInCallback onSignedIn);
    // One incoming call on "corvanta.ai/auth_callback"; answers null.
    static QCoro::Task<engine::Value> authCallbackHandler(engine::MethodCall call, AuthErrorCallback onError,
                                                          SignedInCallback onSignedIn);

private:
    // Lets a running browser sign-in tell whether this instance still exists before it
    // clears the flag. A copy is a new instance with its own token.
    class LifetimeToken {
    public:
        LifetimeToken() = default;
        LifetimeToken(const LifetimeToken &) : token_(std::make_shared<char>()) {}
        LifetimeToken &operator=(const LifetimeToken &) { return *this; }
        std::weak_ptr<char> watch() const { return token_; }

    private:
        std::shared_ptr<char> token_ = std::make_shared<char>();
    };
    LifetimeToken lifetime_;
};
