#pragma once

#include <QString>

#include <optional>

// The outcome of a sign-up, resend or password-reset action. A message, when present, is
// shown to the user.
struct ActionResult {
    bool success = false;
    std::optional<QString> message;

    static ActionResult succeeded() { return {true, std::nullopt}; }
    static ActionResult resendFailed() { return {false, QStringLiteral("인증 메일을 다시 보내지 못했습니다.")}; }
    static ActionResult signUpFailed() { return {false, QStringLiteral("가입 처리 중 오류가 발생했습니다.")}; }

    bool operator==(const ActionResult &) const = default;
};
