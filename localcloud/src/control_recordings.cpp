// Control surface: recordings that appear behind the app's back, and bulk recordings for
// measurements. All of them share one generated audio file.

#include "clock.h"
#include "cloud.h"
#include "control_routes.h"
#include "crypto.h"
#include "http.h"
#include "object_files.h"

#include <cstdio>
#include <ctime>

namespace localcloud {
namespace {

using http::Service;

constexpr int kSampleRate = 16000;
constexpr std::int64_t kAudioDurationMs = 1000;
constexpr int kMaxSeedCount = 1000;

void putLittleEndian(std::string &out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// One second of silence: mono, 16 kHz, 16-bit PCM.
std::string silentWav()
{
    const std::uint32_t dataBytes = kSampleRate * 2 * kAudioDurationMs / 1000;
    std::string wav = "RIFF";
    putLittleEndian(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    putLittleEndian(wav, 16, 4);
    putLittleEndian(wav, 1, 2); // PCM
    putLittleEndian(wav, 1, 2); // mono
    putLittleEndian(wav, kSampleRate, 4);
    putLittleEndian(wav, kSampleRate * 2, 4);
    putLittleEndian(wav, 2, 2);
    putLittleEndian(wav, 16, 2);
    wav += "data";
    putLittleEndian(wav, dataBytes, 4);
    wav.append(dataBytes, '\0');
    return wav;
}

struct SharedAudio {
    std::string file;
    std::int64_t size = 0;
};

// The audio every control-made recording plays, written on first use.
SharedAudio sharedAudio(Cloud &cloud)
{
    const std::string file = objectFilePath(cloud, "recordings", "control-shared-audio");
    auto bytes = readObjectFile(file);
    if (!bytes) {
        bytes = silentWav();
        writeObjectFile(file, *bytes);
    }
    return {file, static_cast<std::int64_t>(bytes->size())};
}

void insertRecording(Cloud &cloud, const std::string &userId, const std::string &fileName, std::int64_t recordedAtMs,
                     const SharedAudio &audio)
{
    const std::string recordedAt = isoFromMillis(recordedAtMs);
    const std::string uploadedAt = isoFromMillis(recordedAtMs + kAudioDurationMs + 60 * 1000);
    cloud.db.execute("INSERT INTO cloud_recording_objects (id, user_id, object_type, file_name, size_bytes, duration_ms,"
                     " content_type, storage_file, status, recorded_at, created_at, uploaded_at)"
                     " VALUES (?, ?, 'audio', ?, ?, ?, 'audio/wav', ?, 'active', ?, ?, ?)",
                     {crypto::uuidV4(), userId, fileName, static_cast<long long>(audio.size),
                      static_cast<long long>(kAudioDurationMs), audio.file, recordedAt, uploadedAt, uploadedAt});
}

// "YYYYMMDDHHmmss.wav" of a moment in local time: the recorder's own naming.
std::string recorderFileName(std::int64_t millis)
{
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    char name[32];
    std::strftime(name, sizeof name, "%Y%m%d%H%M%S.wav", &tm);
    return name;
}

// {"email", "fileName", "recordedAt": ISO-8601 (default now)}: one new recording.
void addRecording(const httplib::Request &req, httplib::Response &res, Cloud &cloud)
{
    const auto body = http::jsonObjectBody(req, res, Service::Control);
    if (!body)
        return;
    const auto userId = controlTargetUser(*body, res, cloud);
    if (!userId)
        return;
    const auto fileName = http::stringField(*body, "fileName");
    const Json recordedAtText = body->value("recordedAt", Json(isoNow()));
    const std::optional<std::int64_t> recordedAt =
        recordedAtText.is_string() ? millisFromIso(recordedAtText.get<std::string>()) : std::nullopt;
    if (!fileName || fileName->empty() || fileName->size() > 255 || !recordedAt) {
        http::sendError(res, Service::Control, 400, "invalid_request",
                        "expected {email, fileName (1..255 characters), recordedAt: ISO-8601 (optional)}");
        return;
    }
    insertRecording(cloud, *userId, *fileName, recordedAt.value(), sharedAudio(cloud));
    http::sendJson(res, 200, {{"success", true}});
}

// {"email", "count": 1..1000, "replace": bool}: `count` recordings, one every seven hours
// back from now, named as the recorder names them; "replace" first removes the user's others.
void seedRecordings(const httplib::Request &req, httplib::Response &res, Cloud &cloud)
{
    const auto body = http::jsonObjectBody(req, res, Service::Control);
    if (!body)
        return;
    const auto userId = controlTargetUser(*body, res, cloud);
    if (!userId)
        return;
    const Json count = body->value("count", Json());
    const Json replace = body->value("replace", Json(false));
    if (!count.is_number_integer() || count.get<long long>() < 1 || count.get<long long>() > kMaxSeedCount
        || !replace.is_boolean()) {
        http::sendError(res, Service::Control, 400, "invalid_request",
                        "expected {email, count: 1..1000, replace: bool (optional)}");
        return;
    }
    const SharedAudio audio = sharedAudio(cloud);
    const std::int64_t now = nowMillis();
    cloud.db.transaction([&] {
        if (replace.get<bool>())
            cloud.db.execute("UPDATE cloud_recording_objects SET status = 'deleted' WHERE user_id = ?", {*userId});
        for (long long i = 0; i < count.get<long long>(); ++i) {
            const std::int64_t recordedAt = now - (i + 1) * 7 * 3600 * 1000LL;
            insertRecording(cloud, *userId, recorderFileName(recordedAt), recordedAt, audio);
        }
    });
    http::sendJson(res, 200, {{"success", true}});
}

} // namespace

void registerRecordingControlRoutes(httplib::Server &server, Cloud &cloud)
{
    server.Post("/__control/recording", [&cloud](const httplib::Request &req, httplib::Response &res) {
        addRecording(req, res, cloud);
    });
    server.Post("/__control/seed-recordings", [&cloud](const httplib::Request &req, httplib::Response &res) {
        seedRecordings(req, res, cloud);
    });
}

} // namespace localcloud
