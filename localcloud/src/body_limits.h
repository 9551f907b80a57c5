#pragma once

#include <cstddef>

#include <httplib.h>

namespace localcloud {

// The largest stored image (profile pictures).
constexpr std::size_t kMaxImageBytes = 5 * 1024 * 1024;
// Every JSON body the app sends is a few hundred bytes; this leaves ample room and keeps a
// body's parse short.
constexpr std::size_t kMaxJsonBodyBytes = 64 * 1024;
// An image upload may arrive as a multipart form around the image.
constexpr std::size_t kMaxUploadBodyBytes = kMaxImageBytes + 64 * 1024;

// The largest body the request's route takes.
std::size_t bodyLimit(const httplib::Request &req);

// Whether the library reads the request's body in chunks: its first Transfer-Encoding is
// "chunked", in any case.
bool isChunked(const httplib::Request &req);

} // namespace localcloud
