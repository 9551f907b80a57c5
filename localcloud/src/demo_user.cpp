#include "demo_user.h"

#include "cloud.h"
#include "crypto.h"
#include "email_address.h"
#include "http.h"
#include "users.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace localcloud {

std::string seedDemoUser(Cloud &cloud, const std::string &settingsFile)
{
    std::ifstream in(settingsFile);
    if (!in) {
        std::fprintf(stderr, "demo account file %s not found; no demo account\n", settingsFile.c_str());
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    const RequestJson settings = RequestJson::parse(text.str(), nullptr, false);
    const auto email = settings.is_object() ? http::stringField(settings, "email") : std::nullopt;
    const auto password = settings.is_object() ? http::stringField(settings, "password") : std::nullopt;
    if (!email || !isValidEmail(normaliseEmail(*email)) || !password || password->empty()) {
        std::fprintf(stderr, "demo account file %s needs \"email\" and \"password\"\n", settingsFile.c_str());
        return {};
    }
    if (const auto existing = users::findByEmail(cloud.db, *email))
        return existing->text("id");
    const std::string id = crypto::uuidV4();
    users::createEmailUser(cloud.db, id, *email, crypto::hashPassword(*password),
                           users::signUpMetadata(*email, id, settings.value("user_metadata", RequestJson::object()), true),
                           true);
    return id;
}

} // namespace localcloud
