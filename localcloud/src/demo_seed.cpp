#include "demo_seed.h"

#include "clock.h"
#include "cloud.h"
#include "object_files.h"
#include "settings_store.h"
#include "json.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace localcloud {
namespace {

namespace fs = std::filesystem;

constexpr const char *kSeededKey = "demo_seeded";
constexpr std::int64_t kHourMs = 3600LL * 1000;

// The local calendar day `daysAgo` before today at the local clock time "HH:MM".
std::optional<std::int64_t> localTimeDaysAgo(const Json &daysAgo, const Json &clock)
{
    int hour = 0, minute = 0;
    if (!daysAgo.is_number_integer() || !clock.is_string()
        || std::sscanf(clock.get<std::string>().c_str(), "%2d:%2d", &hour, &minute) != 2 || hour > 23 || minute > 59)
        return std::nullopt;
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    tm.tm_mday -= daysAgo.get<int>();
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm)) * 1000;
}

// A file named inside the demo folder; nullopt for anything that leaves it.
std::optional<std::string> readInside(const fs::path &dir, const Json &relative)
{
    if (!relative.is_string())
        return std::nullopt;
    std::error_code error;
    const fs::path base = fs::weakly_canonical(dir, error);
    const fs::path file = fs::weakly_canonical(dir / relative.get<std::string>(), error);
    const auto [end, _] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (error || end != base.end())
        return std::nullopt;
    return readObjectFile(file.string());
}

void warn(const std::string &what)
{
    std::fprintf(stderr, "demo data: %s; skipped\n", what.c_str());
}

void seedAccountState(Cloud &cloud, const std::string &userId)
{
    cloud.db.execute("INSERT OR IGNORE INTO devices (user_id, product_name, serial_number, registered_at) VALUES (?, ?, ?, ?)",
                     {userId, "AI Quillon", "CVQ-2410-7342", isoFromMillis(nowMillis() - 40 * 24 * kHourMs)});
    cloud.db.execute("INSERT OR IGNORE INTO ai_usage (user_id, free_total_seconds, free_used_seconds, free_note_total,"
                     " free_note_used) VALUES (?, 18000, 5400, 3, 1)",
                     {userId});
    cloud.db.execute("INSERT OR IGNORE INTO memberships (user_id) VALUES (?)", {userId});
}

void seedRecording(Cloud &cloud, const std::string &userId, const fs::path &dir, const Json &recording)
{
    const std::string id = textAt(recording, "id");
    const auto recordedAt = localTimeDaysAgo(recording.value("recordedDaysAgo", Json()), recording.value("recordedTime", Json()));
    const auto audio = readInside(dir, recording.value("audioPath", Json()));
    const Json duration = recording.value("durationMs", Json());
    const Json delay = recording.value("uploadDelayMinutes", Json());
    if (id.empty() || !recordedAt || !audio || !duration.is_number_integer() || !delay.is_number_integer()) {
        warn("recording " + id + " is incomplete");
        return;
    }
    const std::string audioFile = objectFilePath(cloud, "recordings", id);
    writeObjectFile(audioFile, *audio);
    const std::string uploadedAt =
        isoFromMillis(*recordedAt + duration.get<std::int64_t>() + delay.get<std::int64_t>() * 60 * 1000);
    cloud.db.execute("INSERT INTO cloud_recording_objects (id, user_id, object_type, file_name, size_bytes, duration_ms,"
                     " content_type, storage_file, status, recorded_at, created_at, uploaded_at)"
                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {id, userId, recording.value("objectType", std::string("audio")), textAt(recording, "fileName"),
                      static_cast<long long>(audio->size()), duration.get<std::int64_t>(),
                      recording.value("audioContentType", std::string("audio/wav")), audioFile,
                      recording.value("status", std::string("active")), isoFromMillis(*recordedAt), uploadedAt, uploadedAt});

    const Json ai = recording.value("aiResult", Json());
    if (!ai.is_object())
        return;
    std::optional<std::string> mindmapFile;
    if (const auto png = ai.contains("mindmapImagePath") ? readInside(dir, ai["mindmapImagePath"]) : std::nullopt) {
        mindmapFile = objectFilePath(cloud, "mindmaps", id);
        writeObjectFile(*mindmapFile, *png);
    }
    const Json segments = ai.value("transcriptSegments", Json::array());
    const Json blocks = ai.value("summaryBlocks", Json::array());
    cloud.db.execute("INSERT INTO cloud_recording_ai_results (recording_id, user_id, status, transcript_count,"
                     " summary_count, has_mindmap, transcript, summary, mindmap_file, created_at, updated_at)"
                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {id, userId, ai.value("status", std::string("active")),
                      ai.value("transcriptCount", static_cast<long long>(segments.size())),
                      ai.value("summaryCount", static_cast<long long>(blocks.size())),
                      ai.value("hasMindmap", mindmapFile.has_value()), segments.is_array() ? segments.dump() : "[]",
                      blocks.is_array() ? blocks.dump() : "[]", mindmapFile, uploadedAt, uploadedAt});
}

void seedNote(Cloud &cloud, const std::string &userId, const Json &note)
{
    const std::string id = textAt(note, "id");
    const auto createdAt = localTimeDaysAgo(note.value("createdDaysAgo", Json()), note.value("createdTime", Json()));
    if (id.empty() || !createdAt || !note.value("note", Json()).is_object()) {
        warn("AI note " + id + " is incomplete");
        return;
    }
    cloud.db.execute("INSERT INTO ai_notes (id, user_id, mode, period, source_ids, note, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
                     {id, userId, note.value("mode", std::string("digest")), note.value("period", std::string("week")),
                      note.value("sourceRecordingIds", Json::array()).dump(), note["note"].dump(), isoFromMillis(*createdAt)});
}

void seedLink(Cloud &cloud, const std::string &userId, const Json &link)
{
    const std::string id = textAt(link, "id");
    const std::string slug = textAt(link, "slug");
    const auto createdAt = localTimeDaysAgo(link.value("createdDaysAgo", Json()), link.value("createdTime", Json()));
    const Json hours = link.value("expiresAfterHours", Json());
    if (id.empty() || slug.empty() || !createdAt || !(hours.is_null() || hours.is_number_integer())) {
        warn("share link " + id + " is incomplete");
        return;
    }
    const std::optional<std::string> expiresAt =
        hours.is_null() ? std::nullopt : std::optional(isoFromMillis(*createdAt + hours.get<std::int64_t>() * kHourMs));
    cloud.db.execute("INSERT INTO share_links (id, user_id, source_type, source_id, title, share_scope, slug, status,"
                     " expires_at, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {id, userId, textAt(link, "sourceType"), textAt(link, "sourceId"), textAt(link, "title"),
                      textAt(link, "shareScope"), slug, link.value("status", std::string("active")), expiresAt,
                      isoFromMillis(*createdAt)});
}

} // namespace

void seedDemoData(Cloud &cloud, const std::string &userId, const std::string &dir)
{
    if (userId.empty() || readSetting(cloud.db, kSeededKey))
        return;
    seedAccountState(cloud, userId);
    writeSetting(cloud.db, kSeededKey, isoNow());
    if (dir.empty() || dir == "none")
        return;

    std::ifstream in(fs::path(dir) / "demo.json");
    std::stringstream content;
    content << in.rdbuf();
    const Json demo = Json::parse(content.str(), nullptr, false);
    if (!in || !demo.is_object()) {
        std::fprintf(stderr, "demo data: no readable demo.json in %s\n", dir.c_str());
        return;
    }
    cloud.db.transaction([&] {
        for (const auto &recording : demo.value("recordings", Json::array()))
            if (recording.is_object())
                seedRecording(cloud, userId, dir, recording);
        for (const auto &note : demo.value("aiNotes", Json::array()))
            if (note.is_object())
                seedNote(cloud, userId, note);
        for (const auto &link : demo.value("shareLinks", Json::array()))
            if (link.is_object())
                seedLink(cloud, userId, link);
    });
}

} // namespace localcloud
