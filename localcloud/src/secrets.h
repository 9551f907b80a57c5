#pragma once

#include <string>

namespace localcloud {

// The signing secret of user tokens: read from the file, or generated at random into it
// (mode 0600) on first start. Never printed.
std::string loadOrCreateSecret(const std::string &path);

} // namespace localcloud
