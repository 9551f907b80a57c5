#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <optional>

#include "chunked_body_meter.h"
#include "waiting_room.h"

namespace localcloud {

// One connection's bytes as the library reads them while a worker serves it. The waiting room
// has read the next request's head into the buffer; the library reads the head from there and
// the body through the same buffer, and every wait for the client's bytes counts against the
// request's limit, from its first byte on.
//
// The Range header is set aside under another name before the library parses the head: the
// library answers 416 to a Range header it cannot parse before any handler runs (the Host check
// among them), and cuts answers by the ranges it can parse. The gateway gives it its own name
// back (restoreRangeHeader), and the routes that serve files read it themselves.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(WaitingConnection connection, std::chrono::milliseconds requestLimit,
                     std::chrono::milliseconds readTimeout, std::chrono::milliseconds writeTimeout);

    // Whether the next request's head is in the buffer, whole or cut short, waiting up to
    // `linger` for a client that sends it at once.
    bool requestArrived(std::chrono::milliseconds linger);
    // Starts serving that request.
    void beginRequest();
    // Once its head is parsed: a chunked body is measured against `limit` as it is read, and a
    // body of no declared length is empty (what follows it is the next request).
    void beginBody(const httplib::Request &req, std::size_t limit);
    // The connection ends with the current request's answer.
    void endAfterAnswer() { ending_ = true; }
    bool ending() const { return ending_; }
    // The current request is the last one the connection may carry.
    bool lastRequest() const { return ending_ || connection_.requestsLeft == 0; }
    // The current request's chunked body went beyond its limit and was refused.
    bool bodyOverLimit() const { return bodyOverLimit_; }
    // The connection with what has come of its next request, for the waiting room.
    WaitingConnection release();

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char *ptr, size_t size) override;
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return connection_.socket; }

private:
    enum class Body { Head, Declared, Chunked, None };

    bool waitReadable() const;
    bool fill();
    void dropConsumed();
    void setRangeAside(std::size_t headEnd);

    WaitingConnection connection_;   // `received` is the buffer, read by the library from offset_
    std::size_t offset_ = 0;
    std::chrono::milliseconds requestLimit_;
    std::chrono::milliseconds readTimeout_;
    std::chrono::milliseconds writeTimeout_;
    mutable std::chrono::milliseconds waited_{0};   // the current request's wait for the client so far
    bool ending_ = false;
    Body body_ = Body::Head;
    std::optional<ChunkedBodyMeter> meter_;
    bool bodyOverLimit_ = false;
};

// The name the Range header travels under from the connection to the gateway.
inline constexpr std::string_view kSetAsideRange = "X-Localcloud-Range";

} // namespace localcloud
