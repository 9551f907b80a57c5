#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "database.h"
#include "options.h"
#include "outbox.h"
#include "route_faults.h"

namespace localcloud {

// Everything the request handlers share. Handlers run on the server's worker threads;
// the database serialises itself, the rest is thread-safe or fixed after start.
struct Cloud {
    Cloud(Options opts, const std::string &databasePath, std::string secret, const std::string &outboxDir)
        : options(std::move(opts)), db(databasePath), jwtSecret(std::move(secret)), outbox(outboxDir),
          accessTokenTtl(options.accessTokenTtl)
    {
    }

    Options options;
    Database db;
    std::string jwtSecret;
    Outbox outbox;
    RouteFaults faults;
    std::atomic<std::int64_t> accessTokenTtl;
    // Lifetime of the signed recording-audio addresses; tests shorten it to see them expire.
    static constexpr std::int64_t kDefaultAudioUrlTtl = 3600;
    std::atomic<std::int64_t> audioUrlTtl{kDefaultAudioUrlTtl};
    std::string baseUrl;   // "http://127.0.0.1:PORT", known once the port is bound
    std::vector<std::string> acceptedHosts;   // Host header values answered, known with the port
    std::string demoUserId; // the seeded demo account, offered by the browser sign-in page
};

} // namespace localcloud
