// Account functions: e-mail availability, account deletion and its cancellation, profile row.

#include "clock.h"
#include "cloud.h"
#include "http.h"
#include "rpc.h"
#include "users.h"

namespace localcloud {
namespace {

constexpr std::size_t kMaxDisplayNameBytes = 120;
constexpr std::size_t kMaxAvatarUrlBytes = 2048;

std::string trimmed(const std::string &text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

void checkEmailRegistered(const RpcCall &call)
{
    const auto email = call.textParam("p_email");
    if (!email)
        return;
    // An address that was never confirmed is still free: signing up with it again mails a new
    // link (and takes the new password), which is what someone who lost the first mail needs.
    const auto user = users::findByEmail(call.cloud.db, *email);
    http::sendJson(call.res, 200, {{"exists", user && !user->isNull("email_confirmed_at")}});
}

void requestAccountDeletion(const RpcCall &call)
{
    if (!call.requireUser())
        return;
    call.cloud.db.execute("UPDATE users SET deletion_requested_at = COALESCE(deletion_requested_at, ?) WHERE id = ?",
                          {isoNow(), call.caller.userId});
    const auto user = users::findById(call.cloud.db, call.caller.userId);
    const auto at = user ? users::dataDeletionAt(*user) : std::nullopt;
    http::sendJson(call.res, 200, {{"success", true}, {"data", {{"dataDeletionAt", at ? Json(*at) : Json()}}}});
}

void cancelAccountDeletion(const RpcCall &call)
{
    if (!call.requireUser())
        return;
    const int changed = call.cloud.db.execute(
        "UPDATE users SET deletion_requested_at = NULL WHERE id = ? AND deletion_requested_at IS NOT NULL",
        {call.caller.userId});
    http::sendJson(call.res, 200, {{"success", true}, {"data", {{"cancelled", changed > 0}}}});
}

void upsertUserProfile(const RpcCall &call)
{
    if (!call.requireUser())
        return;
    const auto displayName = call.textParam("p_display_name");
    if (!displayName)
        return;
    const std::string name = trimmed(*displayName);
    if (name.empty() || name.size() > kMaxDisplayNameBytes) {
        http::sendError(call.res, http::Service::Rest, 400, "22023", "p_display_name must be 1 to 120 bytes");
        return;
    }
    std::optional<std::string> avatar;
    if (call.params.contains("p_avatar_url") && !call.params["p_avatar_url"].is_null()) {
        avatar = call.textParam("p_avatar_url");
        if (!avatar)
            return;
        *avatar = trimmed(*avatar);
        if (avatar->size() > kMaxAvatarUrlBytes) {
            http::sendError(call.res, http::Service::Rest, 400, "22023", "p_avatar_url is too long");
            return;
        }
    }
    const auto user = users::findById(call.cloud.db, call.caller.userId);
    if (!user) {
        http::sendError(call.res, http::Service::Rest, 401, "42501", "permission denied: unknown user");
        return;
    }
    // The row's e-mail is the account's, whatever p_email says.
    const std::string now = isoNow();
    call.cloud.db.execute(
        "INSERT INTO user_profiles (id, email, display_name, avatar_url, created_at, updated_at)"
        " VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET email = excluded.email,"
        " display_name = excluded.display_name, avatar_url = COALESCE(?, user_profiles.avatar_url),"
        " updated_at = excluded.updated_at",
        {call.caller.userId, user->text("email"), name, avatar, now, now, avatar});
    const auto row = call.cloud.db.queryOne("SELECT display_name, avatar_url, email FROM user_profiles WHERE id = ?",
                                            {call.caller.userId});
    http::sendJson(call.res, 200,
                   {{"success", true},
                    {"data",
                     {{"display_name", row->text("display_name")},
                      {"avatar_url", row->isNull("avatar_url") ? Json() : Json(row->text("avatar_url"))},
                      {"email", row->text("email")}}}});
}

} // namespace

void addAccountRpcs(RpcTable &table)
{
    table["check_email_registered"] = checkEmailRegistered;
    table["request_account_deletion"] = requestAccountDeletion;
    table["cancel_account_deletion"] = cancelAccountDeletion;
    table["upsert_user_profile"] = upsertUserProfile;
}

} // namespace localcloud
