#include "account_backend.h"

#include "cloud/backend_service.h"

namespace {

// Forwards to BackendService, whose operations keep no state of the instance.
class BackendServiceAccount final : public AccountBackend {
public:
    QCoro::Task<bool> isEmailRegistered(QString email) override
    {
        return BackendService::isEmailRegistered(std::move(email));
    }

    QCoro::Task<ActionResult> signUp(QString email, QString password, bool marketingOptIn) override
    {
        return BackendService::signUp(std::move(email), std::move(password), marketingOptIn);
    }

    QCoro::Task<ActionResult> resendSignupEmail(QString email) override
    {
        return BackendService::resendSignupEmail(std::move(email));
    }

    QCoro::Task<ActionResult> invokePasswordResetCode(supabase::Json body) override
    {
        return BackendService::invokePasswordResetCode(std::move(body));
    }

    QCoro::Task<> upsertUserProfile(QString displayName, std::optional<QString> avatarUrl) override
    {
        // The updated user is not needed by the dialog.
        auto saving = BackendService::upsertUserProfile(std::move(displayName), std::move(avatarUrl));
        co_await std::move(saving);
    }

    QCoro::Task<std::optional<QString>> pickAndUploadProfileImage() override
    {
        return BackendService::pickAndUploadProfileImage();
    }
};

} // namespace

std::shared_ptr<AccountBackend> makeBackendServiceAccount()
{
    return std::make_shared<BackendServiceAccount>();
}
