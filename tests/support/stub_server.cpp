#include "stub_server.h"

#include <QTest>

#include <httplib.h>

#include <chrono>

std::string StubServer::Request::header(const std::string &name) const
{
    for (const auto &[key, value] : headers) {
        if (QString::fromStdString(key).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool StubServer::Request::hasHeader(const std::string &name) const
{
    for (const auto &entry : headers) {
        if (QString::fromStdString(entry.first).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::string StubServer::Request::param(const std::string &name) const
{
    auto it = params.find(name);
    return it != params.end() ? it->second : std::string();
}

StubServer::StubServer()
{
    listen(0);
}

StubServer::~StubServer()
{
    stop();
}

void StubServer::listen(int port)
{
    server_ = std::make_unique<httplib::Server>();
    const auto handle = [this](const httplib::Request &request, httplib::Response &response) {
        Request recorded;
        recorded.method = request.method;
        recorded.path = request.path;
        recorded.target = request.target;
        recorded.params.insert(request.params.begin(), request.params.end());
        recorded.headers.insert(request.headers.begin(), request.headers.end());
        recorded.body = request.body;
        Reply reply{404, "{}", "application/json"};
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(std::move(recorded));
            if (auto it = script_.find({request.method, request.path}); it != script_.end())
                reply = it->second;
        }
        response.status = reply.status;
        response.set_content(reply.body, reply.contentType.c_str());
    };
    // One request per connection: stopping then never waits for an idle client to leave.
    server_->set_keep_alive_max_count(1);
    server_->Get(".*", handle);
    server_->Post(".*", handle);
    server_->Put(".*", handle);
    if (port == 0)
        port_ = server_->bind_to_any_port("127.0.0.1");
    else if (!server_->bind_to_port("127.0.0.1", port))
        qFatal("the stub server could not listen on its port again");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only ends a loop that is already running.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void StubServer::stop()
{
    if (!server_)
        return;
    server_->stop();
    thread_.join();
    server_.reset();
}

void StubServer::setReachable(bool reachable)
{
    if (reachable && !server_)
        listen(port_);
    else if (!reachable)
        stop();
}

QString StubServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

void StubServer::reply(const std::string &method, const std::string &path, Reply reply)
{
    std::lock_guard lock(mutex_);
    script_[{method, path}] = std::move(reply);
}

std::vector<StubServer::Request> StubServer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

StubServer::Request StubServer::last() const
{
    std::lock_guard lock(mutex_);
    if (requests_.empty()) {
        QTest::qFail("no request reached the stub server", __FILE__, __LINE__);
        return {};
    }
    return requests_.back();
}
