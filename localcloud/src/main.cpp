// corvanta-localcloud: the cloud's wire surface on loopback, for development and tests.

#include "body_limits.h"
#include "cloud.h"
#include "demo_seed.h"
#include "demo_user.h"
#include "host_check.h"
#include "object_files.h"
#include "options.h"
#include "routes.h"
#include "schema.h"
#include "secrets.h"
#include "server.h"

#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>

namespace {

// Workers serve requests, not connections: enough for a load run of fifty at once beside the
// requests that the control surface delays, which wait on their workers.
constexpr std::size_t kWorkerThreads = 128;
// Clients reuse a connection for as long as they like (the library's default is five requests).
constexpr std::size_t kKeepAliveRequests = 1000000;
constexpr int kListenBacklog = SOMAXCONN;

// Stops the server on SIGINT or SIGTERM; the signals are blocked in every thread and
// taken here, so nothing runs inside a signal handler.
std::thread startSignalWatcher(httplib::Server &server, const sigset_t &signals)
{
    return std::thread([&server, signals] {
        int signal = 0;
        sigwait(&signals, &signal);
        server.stop();
    });
}

} // namespace

int main(int argc, char **argv)
{
    localcloud::Options options;
    try {
        options = localcloud::parseOptions(argc, argv);
    } catch (const std::exception &e) {
        std::cerr << "corvanta-localcloud: " << e.what() << "\n" << localcloud::usageText();
        return 2;
    }
    if (options.help) {
        std::cout << localcloud::usageText();
        return 0;
    }
    if (options.command == localcloud::Options::Command::PrintOutbox) {
        std::cout << localcloud::Outbox::read(options.dataDir + "/outbox", options.outboxTo).dump(2) << "\n";
        return 0;
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        namespace fs = std::filesystem;
        const fs::path dataDir = options.dataDir;
        // Only a folder made here is narrowed to its owner; an existing one is left as it is.
        if (fs::create_directories(dataDir))
            fs::permissions(dataDir, fs::perms::owner_all, fs::perm_options::replace);
        const std::string secret = localcloud::loadOrCreateSecret((dataDir / "jwt-secret").string());
        auto cloud = std::make_unique<localcloud::Cloud>(options, (dataDir / "cloud.sqlite3").string(), secret,
                                                         (dataDir / "outbox").string());
        localcloud::createSchema(cloud->db);

        localcloud::removeUnfinishedObjectFiles(*cloud);

        localcloud::Server server(kWorkerThreads);
        server.set_payload_max_length(localcloud::kMaxUploadBodyBytes);
        // Headers and body go out in two writes; without this the peer's delayed ACK holds
        // the second one back by about 40 ms.
        server.set_tcp_nodelay(true);
        server.set_keep_alive_max_count(kKeepAliveRequests);
        socket_t listening = INVALID_SOCKET;
        server.set_socket_options([&listening](socket_t socket) {
            // Address reuse for a quick restart, but not the library's default port sharing,
            // which would let a second instance listen on the same port and take half the
            // connections.
            const int on = 1;
            ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
            listening = socket;
        });
        localcloud::registerAllRoutes(server, *cloud);

        const int port = options.port == 0 ? server.bind_to_any_port(options.host)
                                           : (server.bind_to_port(options.host, options.port) ? options.port : -1);
        if (port <= 0) {
            std::cerr << "corvanta-localcloud: cannot listen on " << options.host << ":" << options.port << "\n";
            return 1;
        }
        // The library listens with a backlog of five; listening again on the bound socket
        // widens it, so that a burst of new connections is not refused.
        if (::listen(listening, kListenBacklog) != 0)
            std::cerr << "corvanta-localcloud: cannot widen the listen backlog\n";
        const std::string shownHost = options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host;
        cloud->baseUrl = "http://" + shownHost + ":" + std::to_string(port);
        cloud->acceptedHosts = localcloud::acceptedHostHeaders(options.host, port);

        cloud->demoUserId = localcloud::seedDemoUser(*cloud, options.demoUserFile);
        localcloud::seedDemoData(*cloud, cloud->demoUserId, options.seedDemoDir);

        std::thread watcher = startSignalWatcher(server, signals);
        std::cout << "corvanta-localcloud listening on " << cloud->baseUrl << std::endl;
        server.listen_after_bind();
        pthread_kill(watcher.native_handle(), SIGTERM);
        watcher.join();
    } catch (const std::exception &e) {
        std::cerr << "corvanta-localcloud: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
