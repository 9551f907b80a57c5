#include "options.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace localcloud {
namespace {

std::int64_t parseInteger(std::string_view option, std::string_view text, std::int64_t min, std::int64_t max)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        throw std::invalid_argument(std::string(option) + ": expected a whole number from " + std::to_string(min)
                                    + " to " + std::to_string(max));
    return value;
}

std::string defaultDataDir()
{
    if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/corvanta-localcloud";
    if (const char *home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/corvanta-localcloud";
    return "corvanta-localcloud-data";
}

} // namespace

bool isLoopbackHost(const std::string &host)
{
    if (host == "localhost")
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        const in6_addr loopback = IN6ADDR_LOOPBACK_INIT;
        for (int i = 0; i < 16; ++i)
            if (v6.s6_addr[i] != loopback.s6_addr[i])
                return false;
        return true;
    }
    return false;
}

const char *usageText()
{
    return "usage: corvanta-localcloud [options]\n"
           "       corvanta-localcloud outbox [--to EMAIL] [--data-dir DIR]   print the mails it has sent\n"
           "  --host ADDRESS            loopback address to listen on (default 127.0.0.1)\n"
           "  --port PORT               port, 0 picks a free one (default 54321)\n"
           "  --data-dir DIR            database, stored objects, outbox and secrets\n"
           "  --control                 enable the test-only control surface under /__control\n"
           "  --anon-key KEY            public API key accepted in the apikey header\n"
           "  --access-token-ttl SECS   lifetime of issued access tokens (default 3600)\n"
           "  --refresh-token-reuse-interval SECS\n"
           "                            how long a used refresh token still answers its session (default 10)\n"
           "  --mail-interval SECS      least time between two mails of one kind to one address\n"
           "                            (default 60; 0: no limit, for tests)\n"
           "  --seed-demo DIR           demo data loaded into a new database (\"none\": no demo data)\n"
           "  --demo-user FILE          settings file of the seeded demo account\n";
}

Options parseOptions(int argc, char **argv)
{
    Options options;
    options.anonKey = CORVANTA_DEFAULT_ANON_KEY;
    options.demoUserFile = CORVANTA_DEFAULT_DEMO_USER_FILE;
    options.seedDemoDir = CORVANTA_DEFAULT_DEMO_DATA_DIR;
    int first = 1;
    if (argc > 1 && std::string_view(argv[1]) == "outbox") {
        options.command = Options::Command::PrintOutbox;
        first = 2;
    }
    const bool serving = options.command == Options::Command::Serve;
    for (int i = first; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(std::string(arg) + ": missing value");
            return argv[++i];
        };
        if (arg == "--data-dir")
            options.dataDir = value();
        else if (arg == "--to" && !serving)
            options.outboxTo = value();
        else if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (!serving)
            throw std::invalid_argument("outbox: unknown option: " + std::string(arg));
        else if (arg == "--host")
            options.host = value();
        else if (arg == "--port")
            options.port = static_cast<int>(parseInteger(arg, value(), 0, 65535));
        else if (arg == "--control")
            options.control = true;
        else if (arg == "--anon-key")
            options.anonKey = value();
        else if (arg == "--access-token-ttl")
            options.accessTokenTtl = parseInteger(arg, value(), 1, kMaxLifetimeSeconds);
        else if (arg == "--refresh-token-reuse-interval")
            options.refreshTokenReuseInterval = parseInteger(arg, value(), 0, kMaxLifetimeSeconds);
        else if (arg == "--mail-interval")
            options.mailIntervalSeconds = parseInteger(arg, value(), 0, kMaxLifetimeSeconds);
        else if (arg == "--seed-demo")
            options.seedDemoDir = value();
        else if (arg == "--demo-user")
            options.demoUserFile = value();
        else
            throw std::invalid_argument("unknown option: " + std::string(arg));
    }
    if (!isLoopbackHost(options.host))
        throw std::invalid_argument("--host: only loopback addresses are served, not " + options.host);
    if (options.anonKey.empty())
        throw std::invalid_argument("--anon-key: must not be empty");
    if (options.dataDir.empty())
        options.dataDir = defaultDataDir();
    return options;
}

} // namespace localcloud
