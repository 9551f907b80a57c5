#include "body_limits.h"

#include <strings.h>

#include <string_view>

namespace localcloud {

std::size_t bodyLimit(const httplib::Request &req)
{
    const std::string_view path = req.path;
    const std::string_view objects = "/storage/v1/object/";
    const bool upload = (req.method == "POST" || req.method == "PUT") && path.substr(0, objects.size()) == objects;
    return upload ? kMaxUploadBodyBytes : kMaxJsonBodyBytes;
}

bool isChunked(const httplib::Request &req)
{
    return ::strcasecmp(req.get_header_value("Transfer-Encoding").c_str(), "chunked") == 0;
}

} // namespace localcloud
