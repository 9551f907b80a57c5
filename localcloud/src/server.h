#pragma once

#include <httplib.h>

namespace localcloud {

// The HTTP server. Its connections read each request's head themselves before the library
// parses it, for two things the library does not do as this cloud needs:
// - A deadline: the library's time limit holds for each read, so a client that sends a byte
//   every few seconds would keep a worker for as long as it liked, and a few more such
//   clients than there are workers would stop the cloud answering anyone. Here a request has
//   to arrive within a limit of waiting for its bytes, head and body together.
// - Range: the library answers 416 to a Range header it cannot parse before any handler runs
//   (the Host check among them), and cuts answers by the ranges it can parse. Here the header
//   reaches the routes under another name, the gateway gives it its own back
//   (restoreRangeHeader), and the routes that serve files read it themselves.
class Server : public httplib::Server {
private:
    bool process_and_close_socket(socket_t sock) override;
};

// Puts the Range header that the connection set aside back under its own name.
void restoreRangeHeader(httplib::Request &req);

} // namespace localcloud
