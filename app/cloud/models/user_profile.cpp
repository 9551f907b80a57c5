#include "user_profile.h"

#include "json_reading.h"

#include <initializer_list>

namespace {

using supabase::Json;

// The first of `keys` whose value, as trimmed text, is not empty. Null values count as
// empty: a name must never read "null".
std::optional<QString> firstNonEmpty(const Json &map, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QString text = textValue(map, key).value_or(QString()).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return std::nullopt;
}

// The identity-data map of the identity the user signed in with, else of the first one.
Json signInIdentityData(const supabase::User &user)
{
    const auto identities = user.identities();
    if (identities.empty())
        return Json::object();
    const auto provider = textValue(user.appMetadata(), "provider");
    if (provider) {
        for (const auto &identity : identities) {
            if (QString::fromStdString(identity.provider) == *provider)
                return identity.identityData;
        }
    }
    return identities.front().identityData;
}

std::optional<QString> emailLocalPart(const supabase::User &user)
{
    const QString email = QString::fromStdString(user.email()).trimmed();
    if (email.isEmpty())
        return std::nullopt;
    const QString local = email.section(u'@', 0, 0).trimmed();
    if (local.isEmpty())
        return std::nullopt;
    return local;
}

QString signInLabelFor(const supabase::User &user)
{
    auto provider = textValue(user.appMetadata(), "provider");
    if (!provider) {
        const auto identities = user.identities();
        if (!identities.empty())
            provider = QString::fromStdString(identities.front().provider);
    }
    if (!provider || provider->isEmpty())
        return QStringLiteral("Supabase 로그인");
    if (*provider == u"google")
        return QStringLiteral("Google 로그인");
    if (*provider == u"apple")
        return QStringLiteral("Apple 로그인");
    if (*provider == u"email")
        return QStringLiteral("Email 로그인");
    return *provider;
}

} // namespace

UserProfile UserProfile::fromAuthUser(const supabase::User &user, const Json &profileRow)
{
    const Json metadata = user.userMetadata();
    const Json identityData = signInIdentityData(user);

    const std::initializer_list<const char *> nameKeys{"display_name", "full_name", "name", "user_name",
                                                       "preferred_username"};
    const std::initializer_list<const char *> avatarKeys{"avatar_url", "picture", "profile_image_url",
                                                         "photo_url"};

    UserProfile profile;
    std::optional<QString> name = firstNonEmpty(profileRow, {"display_name"});
    if (!name)
        name = firstNonEmpty(metadata, nameKeys);
    if (!name)
        name = firstNonEmpty(identityData, nameKeys);
    if (!name)
        name = emailLocalPart(user);
    profile.displayName = name.value_or(QStringLiteral("코르반타 사용자"));

    profile.avatarUrl = firstNonEmpty(profileRow, {"avatar_url"});
    if (!profile.avatarUrl)
        profile.avatarUrl = firstNonEmpty(metadata, avatarKeys);
    if (!profile.avatarUrl)
        profile.avatarUrl = firstNonEmpty(identityData, avatarKeys);

    profile.signInLabel = signInLabelFor(user);
    return profile;
}
