#include "object_files.h"

#include "cloud.h"
#include "crypto.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace localcloud {

namespace {

constexpr std::string_view kUnfinishedMark = ".part-";

std::filesystem::path bucketDir(const Cloud &cloud, const std::string &bucket)
{
    return std::filesystem::path(cloud.options.dataDir) / "storage" / crypto::sha256Hex(bucket).substr(0, 16);
}

} // namespace

std::string objectFilePath(const Cloud &cloud, const std::string &bucket, const std::string &name)
{
    const std::filesystem::path dir = bucketDir(cloud, bucket);
    std::filesystem::create_directories(dir);
    return (dir / crypto::sha256Hex(name)).string();
}

std::string newObjectVersionPath(const Cloud &cloud, const std::string &bucket, const std::string &name)
{
    return objectFilePath(cloud, bucket, name) + "-" + crypto::randomHex(8);
}

void writeObjectFile(const std::string &path, const std::string &bytes)
{
    const std::string temporary = path + std::string(kUnfinishedMark) + crypto::randomHex(6);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot write a stored object");
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count <= 0)
            break;
        written += static_cast<std::size_t>(count);
    }
    const bool complete = written == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!complete) {
        ::unlink(temporary.c_str());
        throw std::runtime_error("cannot write a stored object");
    }
    std::filesystem::rename(temporary, path);
}

std::optional<std::string> readObjectFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void removeObjectFile(const std::string &path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void removeUnfinishedObjectFiles(Cloud &cloud)
{
    namespace fs = std::filesystem;
    const fs::path storage = fs::path(cloud.options.dataDir) / "storage";
    std::error_code missing;
    std::set<fs::path> unfinished;
    for (const auto &entry : fs::recursive_directory_iterator(storage, missing))
        if (entry.is_regular_file() && entry.path().filename().string().find(kUnfinishedMark) != std::string::npos)
            unfinished.insert(entry.path());

    // Uploaded objects: a version whose row never committed, or whose replacement did. Rows
    // are matched by file name, which stays true when the data folder has moved.
    std::set<std::string> named;
    for (const auto &row : cloud.db.query("SELECT file FROM storage_objects"))
        named.insert(fs::path(row.text("file")).filename().string());
    std::set<fs::path> uploadDirs;
    for (const auto &row : cloud.db.query("SELECT DISTINCT bucket FROM storage_objects"))
        uploadDirs.insert(bucketDir(cloud, row.text("bucket")));
    for (const auto &dir : uploadDirs)
        for (const auto &entry : fs::directory_iterator(dir, missing))
            if (entry.is_regular_file() && !named.count(entry.path().filename().string()))
                unfinished.insert(entry.path());

    for (const auto &path : unfinished) {
        std::fprintf(stderr, "removing an unfinished stored object: %s\n", path.filename().c_str());
        removeObjectFile(path.string());
    }
}

bool isValidObjectName(const std::string &name)
{
    if (name.empty() || name.size() > 1024)
        return false;
    std::size_t start = 0;
    while (true) {
        const auto slash = name.find('/', start);
        const std::string segment = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '\\')
            return false;
    return true;
}

} // namespace localcloud
