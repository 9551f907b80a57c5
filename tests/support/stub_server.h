#pragma once

#include <QString>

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
// answers from a script keyed by method and path. Unscripted requests get 404 {}.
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

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Reply> script_;
    std::vector<Request> requests_;
};
