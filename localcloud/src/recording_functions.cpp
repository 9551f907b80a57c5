// "cloud-recording-upload": the action dispatch and the recording actions.

#include "cloud.h"
#include "crypto.h"
#include "functions.h"
#include "http.h"
#include "object_files.h"
#include "recording_actions.h"
#include "signed_urls.h"

#include <filesystem>
#include <map>

namespace localcloud {
namespace {


std::string extensionFor(const std::string &contentType)
{
    if (contentType == "audio/wav" || contentType == "audio/x-wav" || contentType == "audio/wave")
        return ".wav";
    if (contentType == "audio/mp4" || contentType == "audio/x-m4a" || contentType == "audio/m4a")
        return ".m4a";
    if (contentType == "audio/flac")
        return ".flac";
    return ".mp3";
}

} // namespace

std::optional<std::string> idParam(const FunctionCall &call, const char *key)
{
    const auto value = http::stringField(call.body, key);
    if (!value || value->empty() || value->size() > 128) {
        call.reject("invalid_request", std::string(key) + " 값이 필요합니다.");
        return std::nullopt;
    }
    return value;
}

std::optional<Database::Row> ownRecording(const FunctionCall &call, const std::string &id)
{
    return call.cloud.db.queryOne(
        "SELECT * FROM cloud_recording_objects WHERE id = ? AND user_id = ? AND status = 'active'",
        {id, call.caller.userId});
}

std::string recordingObjectPath(const Database::Row &recording)
{
    return "recordings/" + recording.text("id") + extensionFor(recording.text("content_type"));
}

Json aiResultJson(const Database::Row &result)
{
    if (result.text("status") != "active")
        return nullptr;
    Json mindmap;
    if (!result.isNull("mindmap_file"))
        if (const auto png = readObjectFile(result.text("mindmap_file")))
            mindmap = "data:image/png;base64," + crypto::base64Encode(*png);
    Json transcript = Json::parse(result.text("transcript"), nullptr, false);
    Json summary = Json::parse(result.text("summary"), nullptr, false);
    return {{"transcriptSegments", transcript.is_array() ? transcript : Json::array()},
            {"summaryBlocks", summary.is_array() ? summary : Json::array()},
            {"mindmapImageBase64", mindmap}};
}

void getAudioUrl(const FunctionCall &call)
{
    const auto id = idParam(call, "recordingId");
    if (!id)
        return;
    const auto recording = ownRecording(call, *id);
    if (!recording || recording->isNull("storage_file")) {
        call.refuse("녹음을 찾을 수 없습니다.");
        return;
    }
    const std::int64_t lifetime = call.cloud.audioUrlTtl.load();
    call.succeed({{"data",
                   {{"audioUrl", signObjectUrl(call.cloud, recordingObjectPath(*recording), lifetime)},
                    {"expiresIn", lifetime},
                    {"contentType", recording->text("content_type")}}}});
}

void getAiResult(const FunctionCall &call)
{
    const auto id = idParam(call, "recordingId");
    if (!id)
        return;
    const auto result = ownRecording(call, *id)
        ? call.cloud.db.queryOne("SELECT * FROM cloud_recording_ai_results WHERE recording_id = ?", {*id})
        : std::nullopt;
    const Json json = result ? aiResultJson(*result) : Json();
    if (json.is_null()) {
        call.refuse("AI 결과가 아직 없습니다.");
        return;
    }
    call.succeed({{"data", {{"recordingId", *id}, {"result", json}}}});
}

void deleteRecording(const FunctionCall &call)
{
    const auto id = idParam(call, "recordingId");
    if (!id)
        return;
    // Looked up and deleted in one transaction: of deletions at once one finds the recording,
    // and a share link made meanwhile is made wholly before this revokes it, or not at all.
    const auto recording = call.cloud.db.transaction([&] {
        auto found = ownRecording(call, *id);
        if (!found)
            return found;
        call.cloud.db.execute("UPDATE cloud_recording_objects SET status = 'deleted' WHERE id = ?", {*id});
        call.cloud.db.execute("UPDATE cloud_recording_ai_results SET status = 'deleted' WHERE recording_id = ?", {*id});
        call.cloud.db.execute("UPDATE share_links SET status = 'revoked' WHERE source_type = 'recording' AND source_id = ?",
                              {*id});
        return found;
    });
    if (!recording) {
        call.refuse("녹음을 찾을 수 없습니다.");
        return;
    }
    // Several recordings may share one audio file; it goes with the last of them.
    const std::string file = recording->text("storage_file");
    if (!call.cloud.db.queryOne("SELECT id FROM cloud_recording_objects WHERE storage_file = ? AND status = 'active'",
                                {file})) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    call.succeed({{"data", {{"recordingId", *id}}}});
}

void addRecordingFunctions(FunctionTable &table)
{
    static const std::map<std::string, FunctionHandler> actions = {
        {"get_audio_url", getAudioUrl},         {"get_ai_result", getAiResult},
        {"delete_recording", deleteRecording},  {"list_ai_notes", listAiNotes},
        {"generate_ai_note", generateAiNote},   {"delete_ai_note", deleteAiNote},
        {"list_share_links", listShareLinks},   {"create_share_link", createShareLink},
        {"delete_share_link", deleteShareLink}, {"revoke_share_link", revokeShareLink},
    };
    table["cloud-recording-upload"] = [](const FunctionCall &call) {
        const auto action = actions.find(http::stringField(call.body, "action").value_or(std::string()));
        if (action == actions.end()) {
            call.reject("unknown_action", "지원하지 않는 요청입니다.");
            return;
        }
        if (call.requireUser())
            action->second(call);
    };
}

} // namespace localcloud
