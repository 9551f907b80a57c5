#pragma once

#include <string>

#include <httplib.h>

namespace localcloud {

// Answers a stored file, or the ranges of it that the request's Range header asks for (206,
// several as multipart/byteranges; 416 for ranges that cannot be served). The bytes are read
// from the file while they are sent, never held whole. False, with nothing answered, when
// the file cannot be opened.
bool sendObjectFile(const httplib::Request &req, httplib::Response &res, const std::string &path,
                    const std::string &contentType);

} // namespace localcloud
