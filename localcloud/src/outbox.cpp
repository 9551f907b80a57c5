#include "outbox.h"

#include "clock.h"
#include "crypto.h"
#include "email_address.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace localcloud {

Outbox::Outbox(std::string dir) : dir_(std::move(dir))
{
    std::filesystem::create_directories(dir_);
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
}

Json Outbox::deliver(const std::string &to, const std::string &kind, const std::string &subject,
                     const std::string &text, const Json &extra)
{
    std::lock_guard lock(mutex_);
    const std::string id = crypto::uuidV4();
    Json mail = {{"id", id}, {"to", to}, {"kind", kind}, {"subject", subject}, {"text", text}};
    for (const auto &[key, value] : extra.items())
        mail[key] = value;
    mail["created_at"] = isoNow();

    char prefix[48];
    std::snprintf(prefix, sizeof prefix, "%015lld-%06u-", static_cast<long long>(nowMillis()), ++sequence_);
    const std::string path = (std::filesystem::path(dir_) / (prefix + id + ".json")).string();
    const std::string file = mail.dump(2) + '\n';
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot write a mail to the outbox");
    const bool written = ::write(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size());
    ::close(fd);
    if (!written)
        throw std::runtime_error("cannot write a mail to the outbox");
    return mail;
}

Json Outbox::list(const std::optional<std::string> &to) const
{
    std::lock_guard lock(mutex_);
    return read(dir_, to);
}

Json Outbox::read(const std::string &dir, const std::optional<std::string> &to)
{
    std::vector<std::filesystem::path> files;
    std::error_code missing;
    for (const auto &entry : std::filesystem::directory_iterator(dir, missing))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    Json mails = Json::array();
    for (const auto &file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        Json mail = Json::parse(text.str(), nullptr, false);
        if (!mail.is_object())
            continue;
        if (to && normaliseEmail(mail.value("to", std::string())) != normaliseEmail(*to))
            continue;
        mails.push_back(std::move(mail));
    }
    return mails;
}

std::int64_t secondsBeforeNextMail(const std::optional<std::string> &lastSent, std::int64_t intervalSeconds)
{
    const auto sent = lastSent ? millisFromIso(*lastSent) : std::nullopt;
    if (!sent)
        return 0;
    const std::int64_t leftMs = *sent + intervalSeconds * 1000 - nowMillis();
    return leftMs <= 0 ? 0 : (leftMs + 999) / 1000;
}

} // namespace localcloud
