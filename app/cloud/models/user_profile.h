#pragma once

#include <QString>

#include <optional>

#include "supabase/json.h"
#include "supabase/user.h"

// What the pages show of the signed-in user.
struct UserProfile {
    QString displayName;
    QString signInLabel; // "Email 로그인" marks an e-mail account
    std::optional<QString> avatarUrl;

    // From the signed-in user and, when there is one, their "user_profiles" row (null when
    // there is none). The row wins over the user's metadata, which wins over the data of
    // the identity they signed in with.
    static UserProfile fromAuthUser(const supabase::User &user,
                                    const supabase::Json &profileRow = supabase::Json());

    bool operator==(const UserProfile &) const = default;
};
