#include "secrets.h"

#include "crypto.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace localcloud {

std::string loadOrCreateSecret(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const std::string secret = crypto::randomHex(32);
        const bool written = ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size());
        ::close(fd);
        if (!written)
            throw std::runtime_error("cannot write the signing secret file " + path);
        return secret;
    }
    if (errno != EEXIST)
        throw std::runtime_error("cannot create the signing secret file " + path + ": " + std::strerror(errno));

    ::chmod(path.c_str(), 0600);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string secret = text.str();
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r' || secret.back() == ' '))
        secret.pop_back();
    if (secret.size() < 32)
        throw std::runtime_error("the signing secret file " + path + " is unreadable or too short");
    return secret;
}

} // namespace localcloud
