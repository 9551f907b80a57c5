#include "host_check.h"

#include <algorithm>
#include <cctype>

namespace localcloud {
namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

std::vector<std::string> acceptedHostHeaders(const std::string &listenHost, int port)
{
    const std::string address = listenHost.find(':') != std::string::npos ? "[" + listenHost + "]" : listenHost;
    std::vector<std::string> names = {lower(address)};
    if (names.front() == "localhost")
        names.insert(names.end(), {"127.0.0.1", "[::1]"});
    else
        names.push_back("localhost");

    std::vector<std::string> accepted;
    for (const auto &name : names) {
        accepted.push_back(name + ":" + std::to_string(port));
        // Clients leave the port out when it is the scheme's default.
        if (port == 80)
            accepted.push_back(name);
    }
    return accepted;
}

bool isAcceptedHost(const std::vector<std::string> &accepted, std::string_view hostHeader)
{
    return std::find(accepted.begin(), accepted.end(), lower(hostHeader)) != accepted.end();
}

} // namespace localcloud
