#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

#include "cloud/models/action_result.h"
#include "supabase/json.h"

// What the sign-up, password reset and profile dialogs ask of the backend. Each dialog holds
// one through a shared pointer; an implementation stays alive until its running operations
// end, so that an answer arriving after the dialog closed never touches freed memory.
class AccountBackend {
public:
    virtual ~AccountBackend() = default;

    // True when the address already has an account; false also when the check failed.
    virtual QCoro::Task<bool> isEmailRegistered(QString email) = 0;
    // Never fails: the outcome and the text to show are in the result.
    virtual QCoro::Task<ActionResult> signUp(QString email, QString password, bool marketingOptIn) = 0;
    virtual QCoro::Task<ActionResult> resendSignupEmail(QString email) = 0;
    // One action of the password-reset code function; never fails.
    virtual QCoro::Task<ActionResult> invokePasswordResetCode(supabase::Json body) = 0;
    // Saves the name and picture address; fails on any refusal.
    virtual QCoro::Task<> upsertUserProfile(QString displayName, std::optional<QString> avatarUrl) = 0;
    // The uploaded picture's public address, nothing when the user cancelled; fails on errors.
    virtual QCoro::Task<std::optional<QString>> pickAndUploadProfileImage() = 0;
};

// The application's backend service.
std::shared_ptr<AccountBackend> makeBackendServiceAccount();
