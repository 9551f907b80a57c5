#include "settings_store.h"

#include "database.h"

namespace localcloud {

std::optional<std::string> readSetting(Database &db, const std::string &key)
{
    const auto row = db.queryOne("SELECT value FROM settings WHERE key = ?", {key});
    if (!row)
        return std::nullopt;
    return row->text("value");
}

void writeSetting(Database &db, const std::string &key, const std::string &value)
{
    db.execute("INSERT INTO settings (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
               {key, value});
}

void eraseSetting(Database &db, const std::string &key)
{
    db.execute("DELETE FROM settings WHERE key = ?", {key});
}

} // namespace localcloud
