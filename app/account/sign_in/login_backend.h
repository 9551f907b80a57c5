#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "supabase/auth.h"
#include "supabase/user.h"

// What the sign-in form asks of the backend. The form holds it through a shared pointer, and
// an implementation keeps itself alive until its running operations end, so that a result
// arriving after the form is gone never touches freed memory.
class LoginBackend {
public:
    virtual ~LoginBackend() = default;

    using ErrorCallback = std::function<void(const QString &message)>;
    using SignedInCallback = std::function<void(const supabase::User &user)>;

    // Registers the callbacks for browser sign-in results arriving from the host and hands
    // over those that arrived earlier.
    virtual QCoro::Task<> listenForAuthCallbacks(ErrorCallback onError, SignedInCallback onSignedIn) = 0;
    virtual QCoro::Task<std::optional<supabase::User>> restoreSessionFromStorage() = 0;
    virtual QCoro::Task<supabase::AuthResponse> signInWithEmail(QString email, QString password) = 0;
    virtual QCoro::Task<supabase::User> signInWithGoogle() = 0;
    virtual QCoro::Task<supabase::User> signInWithApple() = 0;
    // Nobody waits for the running browser sign-in any more (the form's limit passed or the
    // form is gone): unless it has already taken effect, it ends, and its late result takes no
    // effect. Answers the user it signed in when it had taken effect.
    virtual std::optional<supabase::User> abandonBrowserSignIn() = 0;
    // The same for the running e-mail sign-in, once the form's limit has passed.
    virtual std::optional<supabase::User> abandonEmailSignIn() = 0;
};

// The application's backend service; one instance per call, so that one form has one browser
// sign-in guard.
std::shared_ptr<LoginBackend> makeBackendServiceLogin();
