#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace localcloud {

// The Host header values this cloud answers: the loopback name and the address it listens
// on, each with its port. A page that reaches the port under another name (DNS rebinding)
// is refused.
std::vector<std::string> acceptedHostHeaders(const std::string &listenHost, int port);

bool isAcceptedHost(const std::vector<std::string> &accepted, std::string_view hostHeader);

} // namespace localcloud
