#include "users.h"

#include "clock.h"
#include "crypto.h"
#include "email_address.h"

#include <algorithm>

namespace localcloud::users {
namespace {

Json parseObject(const std::string &text)
{
    Json value = Json::parse(text, nullptr, false);
    return value.is_object() ? value : Json::object();
}

Json nullable(const std::optional<std::string> &text)
{
    return text ? Json(*text) : Json(nullptr);
}

void addProvider(Database &db, const std::string &userId, const std::string &provider)
{
    const auto row = findById(db, userId);
    if (!row)
        return;
    Json appMetadata = parseObject(row->text("app_metadata"));
    Json &providers = appMetadata["providers"];
    if (!providers.is_array())
        providers = Json::array();
    if (std::find(providers.begin(), providers.end(), Json(provider)) == providers.end())
        providers.push_back(provider);
    if (!appMetadata.contains("provider"))
        appMetadata["provider"] = provider;
    db.execute("UPDATE users SET app_metadata = ?, updated_at = ? WHERE id = ?", {appMetadata.dump(), isoNow(), userId});
}

} // namespace

std::optional<Database::Row> findByEmail(Database &db, const std::string &email)
{
    return db.queryOne("SELECT * FROM users WHERE email = ?", {normaliseEmail(email)});
}

std::optional<Database::Row> findById(Database &db, const std::string &id)
{
    return db.queryOne("SELECT * FROM users WHERE id = ?", {id});
}

bool metadataFits(const Json &userMetadata)
{
    return userMetadata.dump().size() <= kMaxUserMetadataBytes;
}

std::string metadataTooLargeText()
{
    return "user_metadata is too large: at most " + std::to_string(kMaxUserMetadataBytes) + " bytes of JSON";
}

Json signUpMetadata(const std::string &email, const std::string &userId, const RequestJson &data, bool confirmed)
{
    Json userMetadata = data.is_object() ? Json(data) : Json::object();
    userMetadata["email"] = normaliseEmail(email);
    userMetadata["email_verified"] = confirmed;
    userMetadata["phone_verified"] = false;
    userMetadata["sub"] = userId;
    return userMetadata;
}

void createEmailUser(Database &db, const std::string &id, const std::string &email, const std::string &passwordHash,
                     const Json &userMetadata, bool confirmed)
{
    const std::string address = normaliseEmail(email);
    const std::string now = isoNow();
    const Json appMetadata = {{"provider", "email"}, {"providers", Json::array({"email"})}};
    const Json identityData = {
        {"email", address}, {"email_verified", confirmed}, {"phone_verified", false}, {"sub", id}};

    db.transaction([&] {
        db.execute("INSERT INTO users (id, email, password_hash, app_metadata, user_metadata, created_at, updated_at,"
                   " email_confirmed_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   {id, address, passwordHash, appMetadata.dump(), userMetadata.dump(), now, now,
                    confirmed ? Database::Param(now) : Database::Param(nullptr)});
        db.execute("INSERT INTO identities (id, user_id, provider, provider_id, identity_data, created_at, updated_at)"
                   " VALUES (?, ?, 'email', ?, ?, ?, ?)",
                   {crypto::uuidV4(), id, id, identityData.dump(), now, now});
    });
}

void restartSignUp(Database &db, const std::string &userId, const std::string &passwordHash, const Json &userMetadata)
{
    db.execute("UPDATE users SET password_hash = ?, user_metadata = ?, updated_at = ? WHERE id = ? AND email_confirmed_at IS NULL",
               {passwordHash, userMetadata.dump(), isoNow(), userId});
}

void linkProviderIdentity(Database &db, const std::string &userId, const std::string &provider)
{
    const auto row = findById(db, userId);
    if (!row)
        return;
    const std::string now = isoNow();
    const std::string providerId = crypto::sha256Hex(provider + ":" + userId).substr(0, 21);
    const Json identityData = {{"email", row->text("email")}, {"email_verified", true}, {"provider_id", providerId},
                               {"sub", providerId}};
    db.transaction([&] {
        const int added = db.execute(
            "INSERT OR IGNORE INTO identities (id, user_id, provider, provider_id, identity_data, created_at,"
            " last_sign_in_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {crypto::uuidV4(), userId, provider, providerId, identityData.dump(), now, now, now});
        if (added == 0)
            db.execute("UPDATE identities SET last_sign_in_at = ?, updated_at = ? WHERE provider = ? AND provider_id = ?",
                       {now, now, provider, providerId});
        addProvider(db, userId, provider);
    });
}

Json userJson(Database &db, const std::string &userId)
{
    const auto row = findById(db, userId);
    if (!row)
        return nullptr;
    Json identities = Json::array();
    for (const auto &identity : db.query("SELECT * FROM identities WHERE user_id = ? ORDER BY created_at, id", {userId})) {
        identities.push_back({
            {"id", identity.text("provider_id")},
            {"user_id", userId},
            {"identity_data", parseObject(identity.text("identity_data"))},
            {"identity_id", identity.text("id")},
            {"provider", identity.text("provider")},
            {"created_at", identity.text("created_at")},
            {"last_sign_in_at", nullable(identity.optionalText("last_sign_in_at"))},
            {"updated_at", identity.text("updated_at")},
            {"email", row->text("email")},
        });
    }
    const auto confirmedAt = row->optionalText("email_confirmed_at");
    return {
        {"id", userId},
        {"app_metadata", parseObject(row->text("app_metadata"))},
        {"user_metadata", parseObject(row->text("user_metadata"))},
        {"aud", "authenticated"},
        {"confirmation_sent_at", nullable(row->optionalText("confirmation_sent_at"))},
        {"recovery_sent_at", nullable(row->optionalText("recovery_sent_at"))},
        {"email_change_sent_at", nullptr},
        {"new_email", nullptr},
        {"invited_at", nullptr},
        {"action_link", nullptr},
        {"email", row->text("email")},
        {"phone", ""},
        {"created_at", row->text("created_at")},
        {"confirmed_at", nullable(confirmedAt)},
        {"email_confirmed_at", nullable(confirmedAt)},
        {"phone_confirmed_at", nullptr},
        {"last_sign_in_at", nullable(row->optionalText("last_sign_in_at"))},
        {"role", "authenticated"},
        {"updated_at", row->text("updated_at")},
        {"identities", identities},
        {"factors", Json::array()},
        {"is_anonymous", false},
    };
}

bool mergeUserMetadata(Database &db, const std::string &userId, const RequestJson &data)
{
    return db.transaction([&] {
        const auto row = findById(db, userId);
        if (!row)
            return true;
        Json metadata = parseObject(row->text("user_metadata"));
        for (const auto &[key, value] : data.items()) {
            if (value.is_null())
                metadata.erase(key);
            else
                metadata[key] = value;
        }
        if (!metadataFits(metadata))
            return false;
        db.execute("UPDATE users SET user_metadata = ?, updated_at = ? WHERE id = ?", {metadata.dump(), isoNow(), userId});
        return true;
    });
}

void setPassword(Database &db, const std::string &userId, const std::string &passwordHash)
{
    db.execute("UPDATE users SET password_hash = ?, updated_at = ? WHERE id = ?", {passwordHash, isoNow(), userId});
}

std::optional<std::string> dataDeletionAt(const Database::Row &user)
{
    const auto requested = millisFromIso(user.text("deletion_requested_at"));
    if (!requested)
        return std::nullopt;
    return isoFromMillis(*requested + kDeletionGraceMs);
}

} // namespace localcloud::users
