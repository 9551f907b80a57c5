#pragma once

#include <string>
#include <vector>

#include "supabase/json.h"

namespace supabase {

// One identity linked to a user (e-mail, apple, google, ...).
struct UserIdentity {
    std::string provider;
    Json identityData = Json::object();
};

// The auth service's user object. The raw JSON is kept whole so that a session can be
// written back exactly as the service sent it.
class User {
public:
    User() = default;
    explicit User(Json raw) : raw_(std::move(raw)) {}

    const Json &json() const { return raw_; }

    // The auth client's serialisation of the user: the keys "id", "app_metadata",
    // "user_metadata", "aud", ..., "identities", "factors", "is_anonymous" in their fixed order,
    // keys the service did not send as null, identities and factors with their own key order.
    Json toJson() const;

    std::string id() const { return text("id"); }
    std::string email() const { return text("email"); }
    Json userMetadata() const { return object("user_metadata"); }
    Json appMetadata() const { return object("app_metadata"); }

    std::vector<UserIdentity> identities() const
    {
        std::vector<UserIdentity> out;
        auto it = raw_.find("identities");
        if (it == raw_.end() || !it->is_array())
            return out;
        for (const auto &entry : *it) {
            if (!entry.is_object())
                continue;
            UserIdentity identity;
            if (auto p = entry.find("provider"); p != entry.end() && p->is_string())
                identity.provider = p->get<std::string>();
            if (auto d = entry.find("identity_data"); d != entry.end() && d->is_object())
                identity.identityData = *d;
            out.push_back(std::move(identity));
        }
        return out;
    }

private:
    std::string text(const char *key) const
    {
        auto it = raw_.find(key);
        return it != raw_.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
    Json object(const char *key) const
    {
        auto it = raw_.find(key);
        return it != raw_.end() && it->is_object() ? *it : Json::object();
    }

    Json raw_ = Json::object();
};

} // namespace supabase
