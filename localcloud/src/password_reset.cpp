// "password-reset-code": a 6-digit code mailed to the account (no sooner after the last one
// than the mail interval allows), checked with a bounded number of attempts before it
// expires, and then exchanged (once) for a new password. Wrong codes are also counted per
// account over time, so that asking for new codes does not reopen guessing.

#include "clock.h"
#include "cloud.h"
#include "crypto.h"
#include "email_address.h"
#include "functions.h"
#include "http.h"
#include "outbox.h"
#include "sessions.h"
#include "users.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace localcloud {
namespace {

constexpr std::int64_t kCodeLifetimeMs = 10 * 60 * 1000;
// Wrong tries after which a code no longer works.
constexpr std::int64_t kMaxAttempts = 5;
// Wrong tries an account takes, over all its codes, within one window.
constexpr std::int64_t kMaxAccountFailures = 10;
constexpr std::int64_t kFailureWindowMs = 60 * 60 * 1000;

std::string codeHash(const std::string &email, const std::string &code)
{
    return crypto::sha256Hex(email + ":" + code);
}

bool isSixDigits(const std::string &code)
{
    return code.size() == 6 && std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); });
}

// At least 8 long with a digit and a character that is neither letter, digit nor blank: the
// rule the reset dialog checks (its special characters among them), with no letter required.
bool isStrongPassword(const std::string &password)
{
    const auto has = [&](auto predicate) { return std::any_of(password.begin(), password.end(), predicate); };
    return password.size() >= 8 && password.size() <= 72 && has([](unsigned char c) { return std::isdigit(c); })
        && has([](unsigned char c) { return !std::isalnum(c) && c > 0x20; });
}

std::optional<std::string> emailOf(const FunctionCall &call)
{
    const std::string email = normaliseEmail(http::stringField(call.body, "email").value_or(std::string()));
    if (!isValidEmail(email)) {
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
    const std::string code = crypto::randomDigits(6);
    std::optional<std::string> refusal;
    // One transaction, so that of requests sent at once only one finds no recent mail.
    call.cloud.db.transaction([&] {
        const auto user = users::findByEmail(call.cloud.db, *email);
        if (!user) {
            refusal = "가입되지 않은 이메일입니다.";
            return;
        }
        const std::int64_t wait =
            secondsBeforeNextMail(user->optionalText("recovery_sent_at"), call.cloud.options.mailIntervalSeconds);
        if (wait > 0) {
            refusal = "인증번호를 방금 보냈습니다. " + std::to_string(wait) + "초 후에 다시 요청해주세요.";
            return;
        }
        call.cloud.db.execute(
            "INSERT INTO password_reset_codes (email, code_hash, expires_at, attempts, verified) VALUES (?, ?, ?, 0, 0)"
            " ON CONFLICT(email) DO UPDATE SET code_hash = excluded.code_hash, expires_at = excluded.expires_at,"
            " attempts = 0, verified = 0",
            {*email, codeHash(*email, code), nowMillis() + kCodeLifetimeMs});
        call.cloud.db.execute("UPDATE users SET recovery_sent_at = ? WHERE email = ?", {isoNow(), *email});
    });
    if (refusal) {
        call.refuse(*refusal);
        return;
    }
    call.cloud.outbox.deliver(*email, "password_reset_code", "[CORVANTA AI] 비밀번호 재설정 인증번호",
                              "비밀번호 재설정 인증번호는 " + code + " 입니다. 10분 안에 입력해주세요.", {{"code", code}});
    call.succeed({{"message", "인증번호를 이메일로 보냈습니다."}});
}

bool accountLocked(Database &db, const std::string &email, std::int64_t now)
{
    const auto row = db.queryOne("SELECT window_started_at, failures FROM password_reset_failures WHERE email = ?", {email});
    return row && now - row->integer("window_started_at") < kFailureWindowMs
        && row->integer("failures") >= kMaxAccountFailures;
}

void countAccountFailure(Database &db, const std::string &email, std::int64_t now)
{
    db.execute("INSERT INTO password_reset_failures (email, window_started_at, failures) VALUES (?, ?, 1)"
               " ON CONFLICT(email) DO UPDATE SET"
               " failures = CASE WHEN ? - window_started_at < ? THEN failures + 1 ELSE 1 END,"
               " window_started_at = CASE WHEN ? - window_started_at < ? THEN window_started_at ELSE ? END",
               {email, now, now, kFailureWindowMs, now, kFailureWindowMs, now});
}

enum class CodeCheck { Valid, Refused };

// Checks the code against the stored one, counting a wrong try against the code and the
// account; refuses with the reason when it does not hold. One transaction, so that tries
// sent at once are all counted.
CodeCheck checkCode(const FunctionCall &call, const std::string &email, const std::string &code)
{
    Database &db = call.cloud.db;
    const std::int64_t now = nowMillis();
    std::string refusal;
    db.transaction([&] {
        if (accountLocked(db, email, now)) {
            refusal = "인증 시도 횟수를 초과했습니다. 잠시 후 다시 시도해주세요.";
            return;
        }
        const auto row = db.queryOne("SELECT * FROM password_reset_codes WHERE email = ?", {email});
        if (!row) {
            refusal = "인증번호를 먼저 요청해주세요.";
            return;
        }
        if (row->integer("expires_at") < now) {
            refusal = "인증번호가 만료되었습니다. 다시 요청해주세요.";
            return;
        }
        if (crypto::constantTimeEquals(codeHash(email, code), row->text("code_hash")))
            return;
        countAccountFailure(db, email, now);
        if (row->integer("attempts") + 1 >= kMaxAttempts) {
            db.execute("DELETE FROM password_reset_codes WHERE email = ?", {email});
            refusal = "인증 시도 횟수를 초과했습니다. 인증번호를 다시 요청해주세요.";
            return;
        }
        db.execute("UPDATE password_reset_codes SET attempts = attempts + 1 WHERE email = ?", {email});
        refusal = "인증번호가 올바르지 않습니다.";
    });
    if (refusal.empty())
        return CodeCheck::Valid;
    call.refuse(refusal);
    return CodeCheck::Refused;
}

// The six digits of the request; refuses and answers nullopt otherwise.
std::optional<std::string> codeOf(const FunctionCall &call)
{
    const std::string code = http::stringField(call.body, "code").value_or(std::string());
    if (!isSixDigits(code)) {
        call.refuse("6자리 인증번호를 입력해주세요.");
        return std::nullopt;
    }
    return code;
}

void verify(const FunctionCall &call)
{
    const auto email = emailOf(call);
    const auto code = email ? codeOf(call) : std::nullopt;
    if (!code || checkCode(call, *email, *code) != CodeCheck::Valid)
        return;
    call.cloud.db.execute("UPDATE password_reset_codes SET verified = 1 WHERE email = ?", {*email});
    call.succeed({{"message", "인증되었습니다."}});
}

void reset(const FunctionCall &call)
{
    const auto email = emailOf(call);
    const auto code = email ? codeOf(call) : std::nullopt;
    if (!code)
        return;
    const auto password = http::stringField(call.body, "password");
    if (!password || !isStrongPassword(*password)) {
        call.refuse("비밀번호는 8자 이상, 숫자, 특수문자를 포함해야 합니다.");
        return;
    }
    if (checkCode(call, *email, *code) != CodeCheck::Valid)
        return;
    const auto user = users::findByEmail(call.cloud.db, *email);
    if (!user) {
        call.refuse("가입되지 않은 이메일입니다.");
        return;
    }
    // The code is spent with the change: a second reset with it finds no code.
    const bool spent = call.cloud.db.transaction([&] {
        if (call.cloud.db.execute("DELETE FROM password_reset_codes WHERE email = ? AND code_hash = ?",
                                  {*email, codeHash(*email, *code)})
            == 0)
            return false;
        users::setPassword(call.cloud.db, user->text("id"), crypto::hashPassword(*password));
        return true;
    });
    if (!spent) {
        call.refuse("인증번호를 먼저 요청해주세요.");
        return;
    }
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
