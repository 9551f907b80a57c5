#include "object_responses.h"

#include "byte_ranges.h"
#include "crypto.h"
#include "http.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace localcloud {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() { ::close(fd_); }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// The answer's body as a sequence of fixed texts (multipart headers) and spans of the file.
struct Piece {
    std::string text;
    ByteRange span;
    bool fromFile = false;
    std::uint64_t length() const { return fromFile ? span.length() : text.size(); }
};

class Body {
public:
    Body(std::shared_ptr<OpenFile> file, std::vector<Piece> pieces) : file_(std::move(file)), pieces_(std::move(pieces)) {}

    std::uint64_t length() const
    {
        std::uint64_t total = 0;
        for (const auto &piece : pieces_)
            total += piece.length();
        return total;
    }

    // Writes up to one chunk from `offset` of the body.
    bool write(std::uint64_t offset, httplib::DataSink &sink) const
    {
        for (const auto &piece : pieces_) {
            if (offset >= piece.length()) {
                offset -= piece.length();
                continue;
            }
            const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(piece.length() - offset, kChunkBytes));
            if (!piece.fromFile)
                return sink.write(piece.text.data() + offset, count);
            std::vector<char> buffer(count);
            const ssize_t read = ::pread(file_->fd(), buffer.data(), count, static_cast<off_t>(piece.span.first + offset));
            // A file that shrank under the answer ends the connection instead of sending wrong bytes.
            return read > 0 && sink.write(buffer.data(), static_cast<std::size_t>(read));
        }
        return false;
    }

private:
    std::shared_ptr<OpenFile> file_;
    std::vector<Piece> pieces_;
};

std::string contentRange(const ByteRange &range, std::uint64_t size)
{
    return "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) + "/" + std::to_string(size);
}

std::vector<Piece> multipartPieces(const std::vector<ByteRange> &ranges, std::uint64_t size,
                                   const std::string &contentType, const std::string &boundary)
{
    std::vector<Piece> pieces;
    for (const auto &range : ranges) {
        pieces.push_back({"--" + boundary + "\r\nContent-Type: " + contentType + "\r\nContent-Range: "
                              + contentRange(range, size) + "\r\n\r\n",
                          {}, false});
        pieces.push_back({{}, range, true});
        pieces.push_back({"\r\n", {}, false});
    }
    pieces.push_back({"--" + boundary + "--\r\n", {}, false});
    return pieces;
}

} // namespace

bool sendObjectFile(const httplib::Request &req, httplib::Response &res, const std::string &path,
                    const std::string &contentType)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    auto file = std::make_shared<OpenFile>(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const auto size = static_cast<std::uint64_t>(info.st_size);

    res.set_header("Accept-Ranges", "bytes");
    const RangeRequest asked = readRangeHeader(req.get_header_value("Range"), size);
    std::vector<Piece> pieces;
    std::string type = contentType;
    switch (asked.kind) {
    case RangeRequest::Kind::Unsatisfiable:
        res.set_header("Content-Range", "bytes */" + std::to_string(size));
        http::sendError(res, http::Service::Storage, 416, "InvalidRange", "The requested range is not satisfiable");
        return true;
    case RangeRequest::Kind::Whole:
        res.status = 200;
        if (size > 0)
            pieces.push_back({{}, {0, size - 1}, true});
        break;
    case RangeRequest::Kind::Ranges:
        res.status = 206;
        if (asked.ranges.size() == 1) {
            res.set_header("Content-Range", contentRange(asked.ranges.front(), size));
            pieces.push_back({{}, asked.ranges.front(), true});
        } else {
            const std::string boundary = crypto::randomHex(12);
            type = "multipart/byteranges; boundary=" + boundary;
            pieces = multipartPieces(asked.ranges, size, contentType, boundary);
        }
        break;
    }

    auto body = std::make_shared<const Body>(file, std::move(pieces));
    const std::uint64_t length = body->length();
    if (length == 0) {
        res.set_content(std::string(), type);
        return true;
    }
    res.set_content_provider(static_cast<std::size_t>(length), type,
                             [body](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                                 return body->write(offset, sink);
                             });
    return true;
}

} // namespace localcloud
