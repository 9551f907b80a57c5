#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace localcloud {

// The longest lifetime (of tokens, signed addresses) taken from outside: ten years. Longer
// ones would overflow the expiry times computed from them.
constexpr std::int64_t kMaxLifetimeSeconds = 10LL * 365 * 24 * 3600;

struct Options {
    // "outbox" as the first argument prints the stored mails instead of serving.
    enum class Command { Serve, PrintOutbox };
    Command command = Command::Serve;
    std::optional<std::string> outboxTo;   // only the mails to this address
    std::string host = "127.0.0.1";
    int port = 54321;
    std::string dataDir;
    bool control = false;
    std::string anonKey;
    std::int64_t accessTokenTtl = 3600;
    std::int64_t refreshTokenReuseInterval = 10;
    // The least time between two mails of one kind (confirmation, reset code) to one address.
    std::int64_t mailIntervalSeconds = 60;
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
