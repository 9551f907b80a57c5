#include "waiting_room.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace localcloud {
namespace {

constexpr std::string_view kHeadEnd = "\r\n\r\n";
constexpr std::size_t kReadChunkBytes = 16 * 1024;
// How long a connection that is let go is drained before it is closed regardless.
constexpr std::chrono::milliseconds kLingerTime{2000};

SteadyTime now()
{
    return std::chrono::steady_clock::now();
}

} // namespace

std::size_t WaitingConnection::headLength() const
{
    const auto end = received.find(kHeadEnd);
    return end == std::string::npos ? 0 : end + kHeadEnd.size();
}

WaitingRoom::WaitingRoom()
{
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wake_;
    if (epoll_ < 0 || wake_ < 0 || ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event) != 0) {
        if (epoll_ >= 0)
            ::close(epoll_);
        if (wake_ >= 0)
            ::close(wake_);
        throw std::runtime_error("cannot watch connections (epoll)");
    }
}

WaitingRoom::~WaitingRoom()
{
    close();
    ::close(epoll_);
    ::close(wake_);
}

void WaitingRoom::open(Limits limits, Ready ready)
{
    limits_ = limits;
    ready_ = std::move(ready);
    thread_ = std::thread(&WaitingRoom::run, this);
}

void WaitingRoom::admit(WaitingConnection connection)
{
    enter(std::move(connection), false);
}

void WaitingRoom::letGo(socket_t socket)
{
    ::shutdown(socket, SHUT_WR);
    WaitingConnection leaving;
    leaving.socket = socket;
    enter(std::move(leaving), true);
}

void WaitingRoom::enter(WaitingConnection connection, bool leaving)
{
    const socket_t socket = connection.socket;
    bool taken = false;
    {
        std::lock_guard lock(mutex_);
        if (!closed_) {
            arrivals_.emplace_back(std::move(connection), leaving);
            taken = true;
        }
    }
    if (taken)
        ::eventfd_write(wake_, 1);
    else
        ::close(socket);
}

void WaitingRoom::close()
{
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return;
        closed_ = true;
    }
    ::eventfd_write(wake_, 1);
    if (thread_.joinable())
        thread_.join();
    for (const auto &[socket, waiting] : waiting_)
        ::close(socket);
    waiting_.clear();
    deadlines_.clear();
    for (const auto &arrival : arrivals_)
        ::close(arrival.first.socket);
    arrivals_.clear();
}

void WaitingRoom::run()
{
    std::array<epoll_event, 64> events{};
    for (;;) {
        const int count = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), millisecondsToNextDeadline());
        if (count < 0 && errno != EINTR) {
            std::perror("corvanta-localcloud: waiting for connections");
            return;
        }
        for (int i = 0; i < count; ++i) {
            if (events[static_cast<std::size_t>(i)].data.fd != wake_) {
                readFrom(events[static_cast<std::size_t>(i)].data.fd);
                continue;
            }
            eventfd_t signals = 0;
            ::eventfd_read(wake_, &signals);
            {
                std::lock_guard lock(mutex_);
                if (closed_)
                    return;
            }
            takeArrivals();
        }
        expire(now());
    }
}

void WaitingRoom::takeArrivals()
{
    std::vector<std::pair<WaitingConnection, bool>> arrived;
    {
        std::lock_guard lock(mutex_);
        arrived.swap(arrivals_);
    }
    for (auto &[connection, leaving] : arrived)
        watch(std::move(connection), leaving);
}

void WaitingRoom::watch(WaitingConnection connection, bool leaving)
{
    if (!leaving && !connection.headCut && connection.headLength() == 0 && connection.received.size() >= limits_.headBytes)
        connection.headCut = true;
    if (!leaving && (connection.headCut || connection.headLength() > 0)) {
        ready_(std::move(connection));
        return;
    }
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = connection.socket;
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, connection.socket, &event) != 0) {
        ::close(connection.socket);
        return;
    }
    const SteadyTime deadline = leaving                        ? now() + kLingerTime
                                : connection.received.empty() ? now() + limits_.idle
                                                              : connection.firstByteAt + limits_.request;
    const socket_t socket = connection.socket;
    waiting_.emplace(socket, Waiting{std::move(connection), deadline, leaving});
    deadlines_.emplace(deadline, socket);
}

// One read per readiness: the socket stays ready while bytes remain, and the others get their turn.
void WaitingRoom::readFrom(socket_t socket)
{
    const auto found = waiting_.find(socket);
    if (found == waiting_.end())
        return;
    Waiting &waiting = found->second;
    WaitingConnection &connection = waiting.connection;
    std::array<char, kReadChunkBytes> chunk;
    ssize_t received = 0;
    do {
        received = ::recv(socket, chunk.data(), chunk.size(), MSG_DONTWAIT);
    } while (received < 0 && errno == EINTR);
    if (received < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            drop(socket);
        return;
    }
    if (received == 0) {   // the client's end
        if (waiting.leaving || connection.received.empty()) {
            drop(socket);
        } else {
            connection.headCut = true;
            handOn(socket);
        }
        return;
    }
    if (waiting.leaving)
        return;
    if (connection.received.empty()) {
        connection.firstByteAt = now();
        setDeadline(waiting, connection.firstByteAt + limits_.request);
    }
    const std::size_t searchFrom = connection.received.size() < 3 ? 0 : connection.received.size() - 3;
    connection.received.append(chunk.data(), static_cast<std::size_t>(received));
    if (connection.received.find(kHeadEnd, searchFrom) != std::string::npos) {
        handOn(socket);
    } else if (connection.received.size() >= limits_.headBytes) {
        connection.headCut = true;
        handOn(socket);
    }
}

void WaitingRoom::expire(SteadyTime time)
{
    while (!deadlines_.empty() && deadlines_.begin()->first <= time) {
        const socket_t socket = deadlines_.begin()->second;
        Waiting &waiting = waiting_.at(socket);
        if (waiting.leaving || waiting.connection.received.empty()) {
            drop(socket);
        } else {
            waiting.connection.headCut = true;
            handOn(socket);
        }
    }
}

void WaitingRoom::setDeadline(Waiting &waiting, SteadyTime deadline)
{
    deadlines_.erase({waiting.deadline, waiting.connection.socket});
    waiting.deadline = deadline;
    deadlines_.emplace(deadline, waiting.connection.socket);
}

void WaitingRoom::handOn(socket_t socket)
{
    const auto found = waiting_.find(socket);
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, socket, nullptr);
    deadlines_.erase({found->second.deadline, socket});
    WaitingConnection connection = std::move(found->second.connection);
    waiting_.erase(found);
    ready_(std::move(connection));
}

void WaitingRoom::drop(socket_t socket)
{
    const auto found = waiting_.find(socket);
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, socket, nullptr);
    deadlines_.erase({found->second.deadline, socket});
    waiting_.erase(found);
    ::close(socket);
}

int WaitingRoom::millisecondsToNextDeadline() const
{
    if (deadlines_.empty())
        return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadlines_.begin()->first - now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

} // namespace localcloud
