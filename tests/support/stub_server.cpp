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
        if (reply.silent) {
            pause(std::chrono::hours(24));
            return;
        }
        response.status = reply.status;
        if (reply.pace == std::chrono::milliseconds::zero()) {
            response.set_content(reply.body, reply.contentType.c_str());
            return;
        }
        response.set_content_provider(
            reply.body.size(), reply.contentType.c_str(),
            [this, body = reply.body, pace = reply.pace](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                return pause(pace) && sink.write(body.data() + offset, 1);
            });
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
    // Held and dripping answers end first: stopping waits for every handler.
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    thread_.join();
    server_.reset();
    std::lock_guard lock(mutex_);
    stopped_ = false;
}

bool StubServer::pause(std::chrono::milliseconds time)
{
    std::unique_lock lock(mutex_);
    return !stopping_.wait_for(lock, time, [this] { return stopped_; });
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
