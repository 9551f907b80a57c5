#pragma once

#include <optional>
#include <string>

namespace localcloud {

class Database;

// Small named values kept across restarts (release gate answer, ...).
std::optional<std::string> readSetting(Database &db, const std::string &key);
void writeSetting(Database &db, const std::string &key, const std::string &value);
void eraseSetting(Database &db, const std::string &key);

} // namespace localcloud
