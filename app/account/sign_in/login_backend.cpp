#include "login_backend.h"

#include "cloud/backend_service.h"
#include "cloud/callback_router.h"

namespace {

// Forwards to BackendService and CallbackRouter. Its browser sign-in copes with the instance going away while it
// runs, so plain forwarding is safe.
class BackendServiceLogin final : public LoginBackend {
public:
    QCoro::Task<> listenForAuthCallbacks(ErrorCallback onError, SignedInCallback onSignedIn) override
    {
        return CallbackRouter::listen(std::move(onError), std::move(onSignedIn));
    }

    QCoro::Task<std::optional<supabase::User>> restoreSessionFromStorage() override
    {
        return BackendService::restoreSessionFromStorage();
    }

    QCoro::Task<supabase::AuthResponse> signInWithEmail(QString email, QString password) override
    {
        auto attempt = std::make_shared<BackendService::SignInAttempt>();
        emailAttempt_ = attempt;
        return BackendService::signInWithEmail(std::move(email), std::move(password), std::move(attempt));
    }

    QCoro::Task<supabase::User> signInWithGoogle() override { return service_.signInWithGoogle(); }
    QCoro::Task<supabase::User> signInWithApple() override { return service_.signInWithApple(); }
    std::optional<supabase::User> abandonBrowserSignIn() override { return service_.abandonOAuth(); }

    std::optional<supabase::User> abandonEmailSignIn() override
    {
        const auto attempt = emailAttempt_.lock();
        return attempt ? attempt->giveUp() : std::nullopt;
    }

private:
    BackendService service_;
    // The latest e-mail sign-in while it runs; it belongs to the sign-in's own frame.
    std::weak_ptr<BackendService::SignInAttempt> emailAttempt_;
};

} // namespace

std::shared_ptr<LoginBackend> makeBackendServiceLogin()
{
    return std::make_shared<BackendServiceLogin>();
}
