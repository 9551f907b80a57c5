#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace localcloud {

using SteadyTime = std::chrono::steady_clock::time_point;

// A connection between two requests: its socket and what has come of its next request.
struct WaitingConnection {
    socket_t socket = INVALID_SOCKET;
    std::string received;   // the next request's bytes so far (a pipelined one may follow)
    SteadyTime firstByteAt{};   // when `received` began
    // Its head did not end within the limits: it is answered (400 once its request line has
    // come) and the connection ends.
    bool headCut = false;
    std::size_t requestsLeft = 0;

    // The length of the next request's head in `received`, blank line included; 0 while it
    // has not come whole.
    std::size_t headLength() const;
};

// Holds connections while they wait for their next request's head, so that an idle or slow
// client holds no worker: one thread watches every such socket (epoll) and hands a connection
// on once its head has come. A connection that stays idle past its deadline is closed; one
// whose head does not come whole in time, or grows too long, is handed on to be refused.
class WaitingRoom {
public:
    struct Limits {
        std::chrono::milliseconds idle;      // for the next request's first byte
        std::chrono::milliseconds request;   // from a request's first byte to the end of its head
        std::size_t headBytes;
    };
    using Ready = std::function<void(WaitingConnection)>;

    WaitingRoom();
    ~WaitingRoom();
    WaitingRoom(const WaitingRoom &) = delete;
    WaitingRoom &operator=(const WaitingRoom &) = delete;

    // Starts watching; `ready` runs on the room's thread for each connection whose head has come.
    void open(Limits limits, Ready ready);
    // Takes a connection in (from any thread); closes it once the room is closed.
    void admit(WaitingConnection connection);
    // Ends a connection whose client may still be sending: its answer has gone out, and what
    // comes after is read and dropped until the client closes or a moment passes. Closing
    // with bytes unread would reset the connection, and the client could lose its answer.
    void letGo(socket_t socket);
    // Stops watching and closes every connection still waiting.
    void close();

private:
    struct Waiting {
        WaitingConnection connection;
        SteadyTime deadline;
        bool leaving = false;   // let go: only drained until it closes
    };

    void enter(WaitingConnection connection, bool leaving);
    void run();
    void takeArrivals();
    void watch(WaitingConnection connection, bool leaving);
    void readFrom(socket_t socket);
    void expire(SteadyTime now);
    void setDeadline(Waiting &waiting, SteadyTime deadline);
    void handOn(socket_t socket);
    void drop(socket_t socket);
    int millisecondsToNextDeadline() const;

    Limits limits_{};
    int epoll_ = -1;
    int wake_ = -1;   // eventfd: arrivals or the close
    Ready ready_;
    std::thread thread_;

    std::mutex mutex_;
    std::vector<std::pair<WaitingConnection, bool>> arrivals_;   // guarded by mutex_; bool: leaving
    bool closed_ = false;                                         // guarded by mutex_

    // The room's thread alone touches these.
    std::unordered_map<socket_t, Waiting> waiting_;
    std::set<std::pair<SteadyTime, socket_t>> deadlines_;
};

} // namespace localcloud
