#include "object_files.h"

#include "cloud.h"
#include "crypto.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace localcloud {

std::string objectFilePath(const Cloud &cloud, const std::string &bucket, const std::string &name)
{
    const std::filesystem::path dir = std::filesystem::path(cloud.options.dataDir) / "storage" / crypto::sha256Hex(bucket).substr(0, 16);
    std::filesystem::create_directories(dir);
    return (dir / crypto::sha256Hex(name)).string();
}

void writeObjectFile(const std::string &path, const std::string &bytes)
{
    const std::string temporary = path + ".part-" + crypto::randomHex(6);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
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
