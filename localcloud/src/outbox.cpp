#include "outbox.h"

#include "clock.h"
#include "crypto.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace localcloud {
namespace {

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

Outbox::Outbox(std::string dir) : dir_(std::move(dir))
{
    std::filesystem::create_directories(dir_);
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
    std::ofstream out(std::filesystem::path(dir_) / (prefix + id + ".json"));
    out << mail.dump(2) << '\n';
    return mail;
}

Json Outbox::list(const std::optional<std::string> &to) const
{
    std::lock_guard lock(mutex_);
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(dir_))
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
        if (to && lower(mail.value("to", std::string())) != lower(*to))
            continue;
        mails.push_back(std::move(mail));
    }
    return mails;
}

} // namespace localcloud
