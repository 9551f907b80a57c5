#pragma once

#include <QCoro/QCoroTimer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/platform_exception.h"
#include "account/sign_in/login_backend.h"
#include "supabase/errors.h"

// A backend whose answers the test scripts: each operation waits `delay`, then answers or
// throws what its scripted function gives. It records what it was asked.
class FakeLoginBackend : public LoginBackend, public std::enable_shared_from_this<FakeLoginBackend> {
public:
    std::chrono::milliseconds delay{20};

    std::function<supabase::AuthResponse()> emailAnswer = [] { return supabase::AuthResponse{}; };
    std::function<supabase::User()> googleAnswer = [] { return FakeLoginBackend::user("google@corvanta.test"); };
    std::function<supabase::User()> appleAnswer = [] { return FakeLoginBackend::user("apple@corvanta.test"); };
    std::function<std::optional<supabase::User>()> restoreAnswer = [] { return std::nullopt; };

    QStringList emailRequests; // "e-mail|password"
    int googleRequests = 0;
    int appleRequests = 0;
    int finishedRequests = 0;
    int abandonedBrowserSignIns = 0;
    int abandonedEmailSignIns = 0;
    // What an abandon answers: the user of a sign-in that had already taken effect, or none.
    std::optional<supabase::User> signedInWhenAbandoned;
    ErrorCallback onError;
    SignedInCallback onSignedIn;

    static supabase::User user(const std::string &email)
    {
        return supabase::User(supabase::Json{{"id", "user-" + email}, {"email", email}});
    }

    QCoro::Task<> listenForAuthCallbacks(ErrorCallback error, SignedInCallback signedIn) override
    {
        onError = std::move(error);
        onSignedIn = std::move(signedIn);
        co_return;
    }

    QCoro::Task<std::optional<supabase::User>> restoreSessionFromStorage() override
    {
        auto answering = answer(shared_from_this(), restoreAnswer);
        co_return co_await std::move(answering);
    }

    QCoro::Task<supabase::AuthResponse> signInWithEmail(QString email, QString password) override
    {
        emailRequests.append(email + '|' + password);
        auto answering = answer(shared_from_this(), emailAnswer);
        co_return co_await std::move(answering);
    }

    QCoro::Task<supabase::User> signInWithGoogle() override
    {
        ++googleRequests;
        auto answering = answer(shared_from_this(), googleAnswer);
        co_return co_await std::move(answering);
    }

    QCoro::Task<supabase::User> signInWithApple() override
    {
        ++appleRequests;
        auto answering = answer(shared_from_this(), appleAnswer);
        co_return co_await std::move(answering);
    }

    std::optional<supabase::User> abandonBrowserSignIn() override
    {
        ++abandonedBrowserSignIns;
        return signedInWhenAbandoned;
    }

    std::optional<supabase::User> abandonEmailSignIn() override
    {
        ++abandonedEmailSignIns;
        return signedInWhenAbandoned;
    }

private:
    // Keeps the backend alive until the answer is given, as the real one does.
    template<typename T>
    static QCoro::Task<T> answer(std::shared_ptr<FakeLoginBackend> self, std::function<T()> make)
    {
        co_await QCoro::sleepFor(self->delay);
        ++self->finishedRequests;
        co_return make();
    }
};

// The failures a scripted answer can throw, by name (for data-driven tests).
inline void throwFailure(const QString &kind, const QString &text)
{
    const std::string message = text.toStdString();
    if (kind == "auth")
        throw supabase::AuthException(message, 400, std::string("invalid_credentials"));
    if (kind == "authNoStatus")
        throw supabase::AuthException(message);
    if (kind == "network")
        throw supabase::AuthException::networkFailure(message);
    if (kind == "platform")
        throw engine::PlatformException("auth_session_failed", message);
    if (kind == "platformCancelled")
        throw engine::PlatformException("auth_session_cancelled", message);
    if (kind == "postgrest")
        throw supabase::PostgrestException(message);
    throw std::runtime_error(message);
}
