#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "cloud/models/action_result.h"
#include "engine/standard_codec.h"
#include "session_store.h"
#include "supabase/client.h"

// The application's only door to the cloud: the one client every call shares, the session
// guard run before each repository call, and every sign-in and account operation. Keeping the
// session across runs is a job of its own (SessionStore); routing the URLs the system hands
// over is built on this class (CallbackRouter).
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

    // Points the client at another project, and the confirmation mail's landing page at another
    // site when one is given. Only effective before the client's first use (tests and tools);
    // answers false once the client exists.
    static bool configureClient(const QString &url, const QString &anonKey, const QString &siteUrl = {});
    // The product site: the compiled-in address unless configureClient gave another.
    static QString siteUrl();

    // The current session's user; nothing without a current session.
    static std::optional<supabase::User> currentUser();

    // The user that the restore running now (restoreSessionFromStorage) brings back, once it
    // is over; nothing when no restore runs, or when it brings back nobody or fails. Starts no
    // restore of its own.
    static QCoro::Task<std::optional<supabase::User>> runningRestoreResult();

    // The current session, restored from the store when there is none and refreshed when it
    // is about to expire (the refreshed one is stored). Nothing when no usable session exists;
    // a failed refresh reaches the caller as the auth client's error.
    static QCoro::Task<std::optional<supabase::Session>> ensureValidSession();

    // Installs the stored session (refreshing it when expired) and stores it again; falls back
    // to its refresh token. The store is cleared only when the auth service refuses the token
    // (or the text holds none): without network it stays for the next start. The restored user
    // or nothing. Callers that ask while a restore runs share it.
    static QCoro::Task<std::optional<supabase::User>> restoreSessionFromStorage();

    // ---- The session store, kept by SessionStore (session_store.h says what each does) ----
    static QCoro::Task<> persistSession(supabase::Session session) { return SessionStore::persist(std::move(session)); }
    static QCoro::Task<> clearStoredSession() { return SessionStore::clear(); }
    static QCoro::Task<std::optional<QString>> readStoredSession() { return SessionStore::read(); }

    // ---- Where a sign-in takes effect (backend_sign_in.cpp) ----
    // Every sign-in (e-mail, browser, handed link) takes effect here: its session becomes the
    // current one, is counted, and is stored. A sign-in that finishes late compares the count
    // with the one it started with to tell whether another took effect meanwhile.
    static QCoro::Task<> adoptSession(supabase::Session session);
    // How many sign-ins took effect in this run, restores of the stored session included.
    static quint64 signInCount();
    // Asks the service to end a session that took no effect; a failure leaves it to expire.
    static QCoro::Task<> discardSession(supabase::Session session);

    // One e-mail or browser sign-in as the page that started it sees it. The page may give it
    // up while it runs (its time limit passed, it went away): from then on the sign-in takes no
    // effect, and a session the service answers late is ended on the server, never made
    // current or stored. The same holds when another sign-in (a handed link) took effect
    // after this one started. A sign-in that has already taken effect stays in effect.
    class SignInAttempt {
    public:
        // Gives the attempt up unless it has taken effect; then answers the user it signed in.
        std::optional<supabase::User> giveUp();
        bool givenUp() const { return givenUp_; }

    private:
        friend class BackendService;
        bool givenUp_ = false;
        std::optional<supabase::User> signedIn_;
        quint64 startedAt_ = BackendService::signInCount();
    };

    // ---- Sign-in and account operations (backend_sign_in.cpp, backend_account.cpp) ----
    // Failures the application raises itself are supabase::AuthException with a Korean
    // message and no status or code; every other failure reaches the caller unchanged unless
    // stated below.

    // Password sign-in. Stores the answer's session and, when it has a user, withdraws a
    // pending account deletion. Answers the auth client's answer. Once `attempt` is given up
    // before the answer came, the answer takes no effect and the sign-in fails.
    static QCoro::Task<supabase::AuthResponse> signInWithEmail(QString email, QString password,
                                                               std::shared_ptr<SignInAttempt> attempt = nullptr);

    // Browser sign-in through the host's "corvanta.ai/auth_session" channel. Refused at once
    // while this instance runs one; the host gets at most 90 s to answer. Answers the
    // signed-in user (the session is stored). The instance may be destroyed meanwhile.
    QCoro::Task<supabase::User> signInWithOAuth(QString provider);
    QCoro::Task<supabase::User> signInWithApple();
    QCoro::Task<supabase::User> signInWithGoogle();
    // Gives up the browser sign-in this instance runs, if any (SignInAttempt::giveUp): unless
    // it has taken effect, the host is told to end its session, whatever comes later is not
    // used, and the sign-in fails. Answers the user it signed in when it had taken effect.
    std::optional<supabase::User> abandonOAuth();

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

private:
    // One restore, as restoreSessionFromStorage describes it.
    static QCoro::Task<std::optional<supabase::User>> restoreStoredSessionOnce();
    // Counts a sign-in that took effect.
    static void countSignIn();
    // The session of an e-mail or browser sign-in takes effect, unless its attempt was given up:
    // then it is ended on the server and the sign-in fails.
    static QCoro::Task<> takeEffect(supabase::Session session, std::shared_ptr<SignInAttempt> attempt);

    // Lets a running browser sign-in tell whether this instance still exists before it
    // clears the flag, and lets the instance reach the attempt it started. A copy is a new
    // instance with its own token and nothing running.
    class AttemptLink {
    public:
        AttemptLink() = default;
        AttemptLink(const AttemptLink &) {}
        AttemptLink &operator=(const AttemptLink &) { return *this; }
        std::weak_ptr<char> watch() const { return alive_; }
        // The browser sign-in running now; it belongs to the sign-in's own frame.
        std::weak_ptr<SignInAttempt> running;

    private:
        std::shared_ptr<char> alive_ = std::make_shared<char>();
    };
    AttemptLink attempt_;
};
