#pragma once

#include <cstdint>
#include <string>

namespace localcloud {

struct Options {
    std::string host = "127.0.0.1";
    int port = 54321;
    std::string dataDir;
    bool control = false;
    std::string anonKey;
    std::int64_t accessTokenTtl = 3600;
    std::string seedDemoDir;
    std::string demoUserFile;
    bool help = false;
};

// Throws std::invalid_argument with a message for the user on bad arguments, including a
// host that is not a loopback address.
Options parseOptions(int argc, char **argv);

bool isLoopbackHost(const std::string &host);

const char *usageText();

} // namespace localcloud
