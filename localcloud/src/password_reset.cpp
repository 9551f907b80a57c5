// "password-reset-code": a 6-digit code mailed to the account, checked with a bounded number
// of attempts before it expires, and then exchanged for a new password.

#include "clock.h"
#include "cloud.h"
#include "crypto.h"
#include "functions.h"
#include "http.h"
#include "sessions.h"
#include "users.h"

#include <algorithm>
#include <cctype>

namespace localcloud {
namespace {

constexpr std::int64_t kCodeLifetimeMs = 10 * 60 * 1000;
constexpr std::int64_t kMaxAttempts = 5;

std::string codeHash(const std::string &email, const std::string &code)
{
    return crypto::sha256Hex(email + ":" + code);
}

bool isSixDigits(const std::string &code)
{
    return code.size() == 6 && std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Letters, digits and another character, at least 8 long: the rule the sign-up form states.
bool isStrongPassword(const std::string &password)
{
    const auto has = [&](auto predicate) { return std::any_of(password.begin(), password.end(), predicate); };
    return password.size() >= 8 && password.size() <= 72 && has([](unsigned char c) { return std::isalpha(c); })
        && has([](unsigned char c) { return std::isdigit(c); })
        && has([](unsigned char c) { return !std::isalnum(c) && c > 0x20; });
}

std::optional<std::string> emailOf(const FunctionCall &call)
{
    const std::string email = users::normaliseEmail(http::stringField(call.body, "email").value_or(std::string()));
    if (!users::isValidEmail(email)) {
        call.refuse("올바른 이메일 주소를 입력해주세요.");
        return std::nullopt;
    }
    return email;
}

void request(const FunctionCall &call)
{
    const auto email = emailOf(call);
    if (!email)
        return;
    if (!users::findByEmail(call.cloud.db, *email)) {
        call.refuse("가입되지 않은 이메일입니다.");
        return;
    }
    const std::string code = crypto::randomDigits(6);
    call.cloud.db.execute(
        "INSERT INTO password_reset_codes (email, code_hash, expires_at, attempts, verified) VALUES (?, ?, ?, 0, 0)"
        " ON CONFLICT(email) DO UPDATE SET code_hash = excluded.code_hash, expires_at = excluded.expires_at,"
        " attempts = 0, verified = 0",
        {*email, codeHash(*email, code), nowMillis() + kCodeLifetimeMs});
    call.cloud.db.execute("UPDATE users SET recovery_sent_at = ? WHERE email = ?", {isoNow(), *email});
    call.cloud.outbox.deliver(*email, "password_reset_code", "[CORVANTA AI] 비밀번호 재설정 인증번호",
                              "비밀번호 재설정 인증번호는 " + code + " 입니다. 10분 안에 입력해주세요.", {{"code", code}});
    call.succeed({{"message", "인증번호를 이메일로 보냈습니다."}});
}

// Checks the code against the stored one, counting a wrong try; refuses and answers false
// when it does not hold.
bool checkCode(const FunctionCall &call, const std::string &email)
{
    const std::string code = http::stringField(call.body, "code").value_or(std::string());
    if (!isSixDigits(code)) {
        call.refuse("6자리 인증번호를 입력해주세요.");
        return false;
    }
    const auto row = call.cloud.db.queryOne("SELECT * FROM password_reset_codes WHERE email = ?", {email});
    if (!row) {
        call.refuse("인증번호를 먼저 요청해주세요.");
        return false;
    }
    if (row->integer("expires_at") < nowMillis()) {
        call.refuse("인증번호가 만료되었습니다. 다시 요청해주세요.");
        return false;
    }
    if (row->integer("attempts") >= kMaxAttempts) {
        call.refuse("인증 시도 횟수를 초과했습니다. 인증번호를 다시 요청해주세요.");
        return false;
    }
    if (!crypto::constantTimeEquals(codeHash(email, code), row->text("code_hash"))) {
        call.cloud.db.execute("UPDATE password_reset_codes SET attempts = attempts + 1 WHERE email = ?", {email});
        call.refuse("인증번호가 올바르지 않습니다.");
        return false;
    }
    return true;
}

void verify(const FunctionCall &call)
{
    const auto email = emailOf(call);
    if (!email || !checkCode(call, *email))
        return;
    call.cloud.db.execute("UPDATE password_reset_codes SET verified = 1 WHERE email = ?", {*email});
    call.succeed({{"message", "인증되었습니다."}});
}

void reset(const FunctionCall &call)
{
    const auto email = emailOf(call);
    if (!email || !checkCode(call, *email))
        return;
    const auto password = http::stringField(call.body, "password");
    if (!password || !isStrongPassword(*password)) {
        call.refuse("비밀번호는 영문, 숫자, 특수문자를 포함해 8자 이상이어야 합니다.");
        return;
    }
    const auto user = users::findByEmail(call.cloud.db, *email);
    if (!user) {
        call.refuse("가입되지 않은 이메일입니다.");
        return;
    }
    users::setPassword(call.cloud.db, user->text("id"), *password);
    call.cloud.db.execute("DELETE FROM password_reset_codes WHERE email = ?", {*email});
    // A new password ends every session that the old one opened.
    sessions::signOut(call.cloud, user->text("id"), {}, sessions::Scope::Global);
    call.succeed({{"message", "비밀번호가 변경되었습니다."}});
}

} // namespace

void addPasswordResetFunctions(FunctionTable &table)
{
    table["password-reset-code"] = [](const FunctionCall &call) {
        const std::string action = http::stringField(call.body, "action").value_or(std::string());
        if (action == "request")
            request(call);
        else if (action == "verify")
            verify(call);
        else if (action == "reset")
            reset(call);
        else
            call.reject("unknown_action", "지원하지 않는 요청입니다.");
    };
}

} // namespace localcloud
