#pragma once

#include <httplib.h>

#include <cstddef>

#include "waiting_room.h"

namespace localcloud {

// The HTTP server. Connections wait for their requests in a waiting room, not on a worker, so
// that idle and slow clients hold no worker however many there are; a worker serves a request
// once its head has come. Each request has a limit of waiting for its bytes, head and body
// together: the library's time limit holds for each read, so a client that sent a byte every
// few seconds would otherwise take as long as it liked.
class Server : public httplib::Server {
public:
    explicit Server(std::size_t workerThreads);

private:
    class Workers;

    bool process_and_close_socket(socket_t sock) override;
    void serve(WaitingConnection connection);

    WaitingRoom room_;
};

// For the gateway, about the request being served on the calling thread:
// puts the Range header that the connection set aside back under its own name,
void restoreRangeHeader(httplib::Request &req);
// tells whether its chunked body went beyond its route's limit (the library then answers 400),
bool bodyOverLimit();
// and ends its connection once its answer is out, for answers that leave a body unread.
void endConnectionAfterAnswer();

} // namespace localcloud
