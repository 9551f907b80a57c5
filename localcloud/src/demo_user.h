#pragma once

#include <string>

namespace localcloud {

struct Cloud;

// Creates the confirmed demo account described by the settings file (e-mail, password,
// user_metadata) unless an account with that e-mail exists. Answers its id, or "" when the
// file is missing or unusable (reported on stderr).
std::string seedDemoUser(Cloud &cloud, const std::string &settingsFile);

} // namespace localcloud
