#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

// An HTTP server on 127.0.0.1 (own thread, any free port) that records every request and
// answers from a script keyed by method and path. Unscripted requests get 404 {}. A reply can
// also be held back for good, or dripped out slowly, as servers and networks in trouble do.
class StubServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string target; // path and query exactly as sent
        std::multimap<std::string, std::string> params; // decoded query
        std::multimap<std::string, std::string> headers;
        std::string body;

        std::string header(const std::string &name) const; // empty when absent
        bool hasHeader(const std::string &name) const;
        std::string param(const std::string &name) const;
    };
    struct Reply {
        int status = 200;
        std::string body = "{}";
        std::string contentType = "application/json";
        // Taken and never answered: the request waits until the server stops, holding one of
        // the server's eight threads till then.
        bool silent = false;
        // The status line and headers at once, then the body a byte at a time, this far apart.
        std::chrono::milliseconds pace{0};
    };

    StubServer();
    ~StubServer();

    QString url() const;
    // Unreachable: nothing listens on the port (connections are refused) until it is made
    // reachable again, on the same address.
    void setReachable(bool reachable);
    void reply(const std::string &method, const std::string &path, Reply reply);
    std::vector<Request> requests() const;
    Request last() const; // fails the running test when nothing came

private:
    void listen(int port);
    void stop();
    // Waits for the time given, or until the server stops: false when it stopped.
    bool pause(std::chrono::milliseconds time);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::pair<std::string, std::string>, Reply> script_;
    std::vector<Request> requests_;
};
