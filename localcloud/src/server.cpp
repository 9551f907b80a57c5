#include "server.h"

#include "body_limits.h"
#include "connection_stream.h"
#include "worker_pool.h"

#include <chrono>
#include <string>

namespace localcloud {
namespace {

using std::chrono::milliseconds;

// How long a request may keep the cloud waiting for its bytes, head and body together. The
// time the cloud itself takes before it reads a body does not count.
constexpr milliseconds kRequestReadLimit{10000};
// A head this long is not read further (the library then answers 400); the app's are about 1 KiB.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;
// How long a worker waits for a connection's next request before it hands the connection to the
// waiting room: a busy client sends its next request within this, and is served on without
// the trip through the room's thread (which costs more than half the rate of a run of quick
// requests); an idle one holds the worker no longer than this.
constexpr milliseconds kNextRequestLinger{10};

thread_local ConnectionStream *serving = nullptr;

milliseconds duration(time_t seconds, time_t microseconds)
{
    return milliseconds(seconds * 1000 + microseconds / 1000);
}

} // namespace

// The library's task queue. The library hands each accepted connection over as a task, which
// only takes the connection into the waiting room and so runs at once on the accepting thread;
// requests whose heads have come run on the pool.
class Server::Workers final : public httplib::TaskQueue {
public:
    Workers(Server &server, std::size_t threads) : server_(server), pool_(threads)
    {
        const WaitingRoom::Limits limits{duration(server.keep_alive_timeout_sec_, 0), kRequestReadLimit, kMaxHeadBytes};
        server_.room_.open(limits, [this](WaitingConnection connection) {
            pool_.enqueue([this, connection = std::move(connection)]() mutable { server_.serve(std::move(connection)); });
        });
    }

    void enqueue(std::function<void()> task) override { task(); }

    void shutdown() override
    {
        server_.room_.close();
        pool_.shutdown();
    }

private:
    Server &server_;
    WorkerPool pool_;
};

Server::Server(std::size_t workerThreads)
{
    new_task_queue = [this, workerThreads] { return new Workers(*this, workerThreads); };
}

bool Server::process_and_close_socket(socket_t sock)
{
    WaitingConnection connection;
    connection.socket = sock;
    connection.requestsLeft = keep_alive_max_count_;
    room_.admit(std::move(connection));
    return true;
}

void Server::serve(WaitingConnection connection)
{
    ConnectionStream stream(std::move(connection), kRequestReadLimit, duration(read_timeout_sec_, read_timeout_usec_),
                            duration(write_timeout_sec_, write_timeout_usec_));
    serving = &stream;
    bool keepOpen = true;
    while (keepOpen && stream.requestArrived(kNextRequestLinger)) {
        stream.beginRequest();
        bool closed = false;
        const bool served = process_request(stream, stream.lastRequest(), closed, [&stream](httplib::Request &req) {
            stream.beginBody(req, bodyLimit(req));
        });
        keepOpen = served && !closed && !stream.lastRequest();
    }
    serving = nullptr;
    if (keepOpen)
        room_.admit(stream.release());
    else
        room_.letGo(stream.socket());
}

void restoreRangeHeader(httplib::Request &req)
{
    const auto [first, last] = req.headers.equal_range(std::string(kSetAsideRange));
    if (first == last)
        return;
    httplib::Headers ranges;
    for (auto it = first; it != last; ++it)
        ranges.emplace("Range", it->second);
    req.headers.erase(first, last);
    req.headers.merge(ranges);
}

bool bodyOverLimit()
{
    return serving && serving->bodyOverLimit();
}

void endConnectionAfterAnswer()
{
    if (serving)
        serving->endAfterAnswer();
}

} // namespace localcloud
