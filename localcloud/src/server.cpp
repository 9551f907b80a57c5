#include "server.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace localcloud {
namespace {

using std::chrono::milliseconds;

// How long a request may keep the cloud waiting for its bytes, head and body together. The
// time the cloud itself takes before it reads a body does not count.
constexpr milliseconds kRequestReadLimit{10000};
// A head this long is not read further (the library then answers 400); the app's are about 1 KiB.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;
// How often a connection waiting for its next request looks whether the server is stopping.
constexpr milliseconds kIdleSlice{100};
constexpr std::size_t kReadChunkBytes = 16 * 1024;
// The name the Range header travels under from the connection to the gateway.
constexpr std::string_view kSetAsideRange = "X-Localcloud-Range";

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Waits up to `timeout` for `events` on the socket; answers poll's result.
int pollSocket(socket_t sock, short events, milliseconds timeout)
{
    pollfd entry{sock, events, 0};
    int ready = 0;
    do {
        ready = ::poll(&entry, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    return ready;
}

void describeAddress(const sockaddr_storage &address, socklen_t length, std::string &ip, int &port)
{
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    if (::getnameinfo(reinterpret_cast<const sockaddr *>(&address), length, host, sizeof host, service, sizeof service,
                      NI_NUMERICHOST | NI_NUMERICSERV)
        == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

// One connection's bytes as the library reads them. Each request's head is read into the
// buffer first (and its Range header renamed); the library then reads the head from there and
// the body through the same buffer, and every wait for the client's bytes counts against the
// request's limit.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(socket_t sock, milliseconds readTimeout, milliseconds writeTimeout)
        : sock_(sock), readTimeout_(readTimeout), writeTimeout_(writeTimeout)
    {
    }

    // Waits up to `idle` for the next request; false when none comes, the server stops first,
    // or the connection is done.
    bool awaitRequest(milliseconds idle, const std::atomic<socket_t> &listening)
    {
        if (ended_)
            return false;
        if (offset_ < buffer_.size())
            return true;
        while (listening != INVALID_SOCKET && idle.count() > 0) {
            const milliseconds slice = std::min(idle, kIdleSlice);
            if (const int ready = pollSocket(sock_, POLLIN, slice); ready != 0)
                return ready > 0;   // bytes, or the client's end, which the read then meets
            idle -= slice;
        }
        return false;
    }

    // Starts the next request's limit and reads its head into the buffer. A head that does not
    // end within the limit, or within kMaxHeadBytes, ends the connection after what arrived.
    void readHead()
    {
        waited_ = milliseconds::zero();
        buffer_.erase(0, offset_);
        offset_ = 0;
        std::size_t searched = 0;
        for (;;) {
            const auto blank = buffer_.find("\r\n\r\n", searched);
            if (blank != std::string::npos) {
                setRangeAside(blank + 4);
                return;
            }
            searched = buffer_.size() < 3 ? 0 : buffer_.size() - 3;
            if (buffer_.size() >= kMaxHeadBytes || !waitReadable() || !fill()) {
                ended_ = true;
                return;
            }
        }
    }

    bool ended() const { return ended_; }

    bool is_readable() const override { return offset_ < buffer_.size() || waitReadable(); }

    bool is_writable() const override
    {
        if (pollSocket(sock_, POLLOUT, writeTimeout_) <= 0)
            return false;
        // A client that has gone away reads as readable with nothing to read.
        if (pollSocket(sock_, POLLIN, milliseconds::zero()) <= 0)
            return true;
        char byte = 0;
        return ::recv(sock_, &byte, 1, MSG_PEEK) > 0;
    }

    ssize_t read(char *ptr, size_t size) override
    {
        if (offset_ == buffer_.size()) {
            buffer_.clear();
            offset_ = 0;
            if (ended_ || !waitReadable() || !fill())
                return -1;
        }
        const std::size_t count = std::min(size, buffer_.size() - offset_);
        std::memcpy(ptr, buffer_.data() + offset_, count);
        offset_ += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        ssize_t sent = 0;
        do {
            sent = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        return sent;
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(sock_, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            describeAddress(address, length, ip, port);
    }

    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(sock_, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            describeAddress(address, length, ip, port);
    }

    socket_t socket() const override { return sock_; }

private:
    // Waits for the client's next bytes, at most the read timeout and what is left of the
    // request's limit, and counts the wait against that limit.
    bool waitReadable() const
    {
        const milliseconds left = kRequestReadLimit - waited_;
        if (left.count() <= 0)
            return false;
        const auto started = std::chrono::steady_clock::now();
        const int ready = pollSocket(sock_, POLLIN, std::min(readTimeout_, left));
        waited_ += std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - started);
        return ready > 0;
    }

    // Appends what the socket holds to the buffer; false at the client's end or a failure.
    bool fill()
    {
        const std::size_t kept = buffer_.size();
        buffer_.resize(kept + kReadChunkBytes);
        ssize_t received = 0;
        do {
            received = ::recv(sock_, buffer_.data() + kept, kReadChunkBytes, 0);
        } while (received < 0 && errno == EINTR);
        buffer_.resize(kept + static_cast<std::size_t>(std::max<ssize_t>(received, 0)));
        return received > 0;
    }

    // Renames the head's Range header (the head ends at `headEnd` in the buffer). A header
    // that already bears the other name is the client's own and is dropped.
    void setRangeAside(std::size_t headEnd)
    {
        std::string head;
        head.reserve(headEnd + kSetAsideRange.size());
        for (std::size_t start = 0; start < headEnd;) {
            const std::size_t end = buffer_.find("\r\n", start);
            const std::string_view line(buffer_.data() + start, end - start);
            const auto colon = line.find(':');
            // The library takes a header's name as everything before its first colon.
            const std::string_view name = start == 0 || colon == std::string_view::npos ? std::string_view()
                                                                                         : line.substr(0, colon);
            if (equalsIgnoringCase(name, "Range")) {
                head.append(kSetAsideRange).append(line.substr(colon)).append("\r\n");
            } else if (!equalsIgnoringCase(name, kSetAsideRange)) {
                head.append(line).append("\r\n");
            }
            start = end + 2;
        }
        buffer_.replace(0, headEnd, head);
    }

    socket_t sock_;
    milliseconds readTimeout_;
    milliseconds writeTimeout_;
    std::string buffer_;   // bytes received and not yet read by the library, from offset_
    std::size_t offset_ = 0;
    mutable milliseconds waited_{0};   // the current request's wait for the client so far
    bool ended_ = false;
};

milliseconds duration(time_t seconds, time_t microseconds)
{
    return milliseconds(seconds * 1000 + microseconds / 1000);
}

} // namespace

bool Server::process_and_close_socket(socket_t sock)
{
    ConnectionStream stream(sock, duration(read_timeout_sec_, read_timeout_usec_),
                            duration(write_timeout_sec_, write_timeout_usec_));
    bool served = false;
    for (std::size_t left = keep_alive_max_count_;
         left > 0 && stream.awaitRequest(milliseconds(keep_alive_timeout_sec_ * 1000), svr_sock_); --left) {
        stream.readHead();
        bool closed = false;
        served = process_request(stream, left == 1 || stream.ended(), closed, nullptr);
        if (!served || closed || stream.ended())
            break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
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

} // namespace localcloud
