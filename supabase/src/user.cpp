#include "supabase/user.h"

namespace supabase {

namespace {

constexpr const char *userKeys[] = {
    "id", "app_metadata", "user_metadata", "aud", "confirmation_sent_at", "recovery_sent_at",
    "email_change_sent_at", "new_email", "invited_at", "action_link", "email", "phone", "created_at",
    "confirmed_at", "email_confirmed_at", "phone_confirmed_at", "last_sign_in_at", "role", "updated_at",
};
constexpr const char *identityKeys[] = {
    "id", "user_id", "identity_data", "identity_id", "provider", "created_at", "last_sign_in_at", "updated_at",
};
constexpr const char *factorKeys[] = {
    "id", "friendly_name", "factor_type", "status", "created_at", "updated_at",
};

template<std::size_t N>
Json pick(const Json &source, const char *const (&keys)[N])
{
    Json out = Json::object();
    for (const char *key : keys) {
        auto it = source.find(key);
        out[key] = it != source.end() ? *it : Json(nullptr);
    }
    return out;
}

// Lists keep their object entries in the fixed key order; a missing or non-list value is null.
template<std::size_t N>
Json pickList(const Json &source, const char *key, const char *const (&keys)[N])
{
    auto it = source.find(key);
    if (it == source.end() || !it->is_array())
        return nullptr;
    Json out = Json::array();
    for (const auto &entry : *it) {
        if (entry.is_object())
            out.push_back(pick(entry, keys));
    }
    return out;
}

} // namespace

Json User::toJson() const
{
    Json out = pick(raw_, userKeys);
    out["identities"] = pickList(raw_, "identities", identityKeys);
    out["factors"] = pickList(raw_, "factors", factorKeys);
    auto anonymous = raw_.find("is_anonymous");
    out["is_anonymous"] = anonymous != raw_.end() ? *anonymous : Json(nullptr);
    return out;
}

} // namespace supabase
