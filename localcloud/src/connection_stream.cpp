#include "connection_stream.h"

#include "body_limits.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace localcloud {
namespace {

using std::chrono::milliseconds;

constexpr std::size_t kReadChunkBytes = 16 * 1024;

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

} // namespace

ConnectionStream::ConnectionStream(WaitingConnection connection, milliseconds requestLimit, milliseconds readTimeout,
                                   milliseconds writeTimeout)
    : connection_(std::move(connection)), requestLimit_(requestLimit), readTimeout_(readTimeout),
      writeTimeout_(writeTimeout)
{
}

bool ConnectionStream::requestArrived(milliseconds linger)
{
    dropConsumed();
    if (ending_)
        return false;
    if (connection_.headCut || connection_.headLength() > 0)
        return true;
    if (pollSocket(connection_.socket, POLLIN, linger) <= 0)
        return false;
    if (connection_.received.empty())
        connection_.firstByteAt = std::chrono::steady_clock::now();
    // The client's end or a failure is left for the waiting room to meet.
    return fill() && connection_.headLength() > 0;
}

void ConnectionStream::beginRequest()
{
    dropConsumed();
    if (connection_.requestsLeft > 0)
        --connection_.requestsLeft;
    waited_ = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - connection_.firstByteAt);
    body_ = Body::Head;
    meter_.reset();
    bodyOverLimit_ = false;
    // A head that did not come whole is read as far as it came; then the connection ends.
    ending_ = connection_.headCut;
    if (const std::size_t headEnd = connection_.headLength(); headEnd > 0)
        setRangeAside(headEnd);
}

void ConnectionStream::beginBody(const httplib::Request &req, std::size_t limit)
{
    if (isChunked(req)) {
        body_ = Body::Chunked;
        meter_.emplace(limit);
    } else {
        body_ = req.has_header("Content-Length") ? Body::Declared : Body::None;
    }
}

WaitingConnection ConnectionStream::release()
{
    dropConsumed();
    return std::move(connection_);
}

bool ConnectionStream::is_readable() const
{
    return offset_ < connection_.received.size() || waitReadable();
}

bool ConnectionStream::is_writable() const
{
    if (pollSocket(connection_.socket, POLLOUT, writeTimeout_) <= 0)
        return false;
    // A client that has gone away reads as readable with nothing to read.
    if (pollSocket(connection_.socket, POLLIN, milliseconds::zero()) <= 0)
        return true;
    char byte = 0;
    return ::recv(connection_.socket, &byte, 1, MSG_PEEK) > 0;
}

ssize_t ConnectionStream::read(char *ptr, size_t size)
{
    if (body_ == Body::None)
        return 0;
    std::string &buffer = connection_.received;
    if (offset_ == buffer.size()) {
        buffer.clear();
        offset_ = 0;
        if (ending_ || !waitReadable() || !fill())
            return -1;
    }
    const std::size_t count = std::min(size, buffer.size() - offset_);
    if (meter_) {
        const auto verdict = meter_->take(std::string_view(buffer.data() + offset_, count));
        if (verdict != ChunkedBodyMeter::Verdict::Reading) {
            bodyOverLimit_ = verdict == ChunkedBodyMeter::Verdict::TooLarge;
            ending_ = true;
            return -1;
        }
    }
    std::memcpy(ptr, buffer.data() + offset_, count);
    offset_ += count;
    return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char *ptr, size_t size)
{
    if (!is_writable())
        return -1;
    ssize_t sent = 0;
    do {
        sent = ::send(connection_.socket, ptr, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
}

void ConnectionStream::get_remote_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(connection_.socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        describeAddress(address, length, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(connection_.socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        describeAddress(address, length, ip, port);
}

// Waits for the client's next bytes, at most the read timeout and what is left of the
// request's limit, and counts the wait against that limit.
bool ConnectionStream::waitReadable() const
{
    const milliseconds left = requestLimit_ - waited_;
    if (left.count() <= 0)
        return false;
    const auto started = std::chrono::steady_clock::now();
    const int ready = pollSocket(connection_.socket, POLLIN, std::min(readTimeout_, left));
    waited_ += std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - started);
    return ready > 0;
}

// Appends what the socket holds to the buffer; false at the client's end or a failure.
bool ConnectionStream::fill()
{
    std::string &buffer = connection_.received;
    const std::size_t kept = buffer.size();
    buffer.resize(kept + kReadChunkBytes);
    ssize_t received = 0;
    do {
        received = ::recv(connection_.socket, buffer.data() + kept, kReadChunkBytes, 0);
    } while (received < 0 && errno == EINTR);
    buffer.resize(kept + static_cast<std::size_t>(std::max<ssize_t>(received, 0)));
    return received > 0;
}

// Bytes the library has read are dropped; what is left (a pipelined request) counts its time
// from now.
void ConnectionStream::dropConsumed()
{
    if (offset_ == 0)
        return;
    connection_.received.erase(0, offset_);
    offset_ = 0;
    connection_.firstByteAt = std::chrono::steady_clock::now();
}

// Renames the head's Range header (the head ends at `headEnd` in the buffer). A header that
// already bears the other name is the client's own and is dropped.
void ConnectionStream::setRangeAside(std::size_t headEnd)
{
    std::string &buffer = connection_.received;
    std::string head;
    head.reserve(headEnd + kSetAsideRange.size());
    for (std::size_t start = 0; start < headEnd;) {
        const std::size_t end = buffer.find("\r\n", start);
        const std::string_view line(buffer.data() + start, end - start);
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
    buffer.replace(0, headEnd, head);
}

} // namespace localcloud
