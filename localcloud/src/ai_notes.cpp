// AI note actions of "cloud-recording-upload": list, generate (counts against the free
// note allowance unless a membership is active), delete.

#include "clock.h"
#include "cloud.h"
#include "crypto.h"
#include "http.h"
#include "membership.h"
#include "note_writer.h"
#include "recording_actions.h"

#include <set>

namespace localcloud {
namespace {

constexpr std::size_t kMaxNoteSources = 20;

Json noteJson(const Database::Row &row)
{
    Json sources = Json::parse(row.text("source_ids"), nullptr, false);
    if (!sources.is_array())
        sources = Json::array();
    Json note = Json::parse(row.text("note"), nullptr, false);
    return {{"id", row.text("id")},
            {"mode", row.text("mode")},
            {"period", row.text("period")},
            {"sourceRecordingIds", sources},
            {"sourceCount", sources.size()},
            {"createdAt", row.text("created_at")},
            {"note", note.is_object() ? note : Json::object()}};
}

// The distinct recording ids of the body, or nullopt after rejecting the call.
std::optional<std::vector<std::string>> recordingIds(const FunctionCall &call)
{
    const auto it = call.body.find("recordingIds");
    if (it == call.body.end() || !it->is_array() || it->empty() || it->size() > kMaxNoteSources) {
        call.reject("invalid_request", "recordingIds는 1~20개의 녹음 id 목록이어야 합니다.");
        return std::nullopt;
    }
    std::vector<std::string> ids;
    std::set<std::string> seen;
    for (const auto &id : *it) {
        if (!id.is_string() || id.get<std::string>().empty() || id.get<std::string>().size() > 128) {
            call.reject("invalid_request", "recordingIds는 1~20개의 녹음 id 목록이어야 합니다.");
            return std::nullopt;
        }
        if (seen.insert(id.get<std::string>()).second)
            ids.push_back(id.get<std::string>());
    }
    return ids;
}

} // namespace

void listAiNotes(const FunctionCall &call)
{
    Json notes = Json::array();
    for (const auto &row : call.cloud.db.query("SELECT * FROM ai_notes WHERE user_id = ? ORDER BY created_at DESC, id",
                                               {call.caller.userId}))
        notes.push_back(noteJson(row));
    call.succeed({{"data", {{"notes", notes}}}});
}

void generateAiNote(const FunctionCall &call)
{
    const auto ids = recordingIds(call);
    if (!ids)
        return;
    const std::string mode = http::stringField(call.body, "mode").value_or(std::string());
    const std::string period = http::stringField(call.body, "period").value_or(std::string());
    if (!isNoteMode(mode) || !isNotePeriod(period)) {
        call.reject("invalid_request", "mode 또는 period 값이 올바르지 않습니다.");
        return;
    }
    std::vector<NoteSource> sources;
    for (const auto &id : *ids) {
        // Another user's recording reads as unknown: nothing tells it apart.
        const auto recording = ownRecording(call, id);
        if (!recording) {
            call.refuse("녹음을 찾을 수 없습니다.");
            return;
        }
        const auto result = call.cloud.db.queryOne(
            "SELECT * FROM cloud_recording_ai_results WHERE recording_id = ? AND status = 'active'", {id});
        if (!result) {
            call.refuse("AI 결과가 있는 녹음만 선택할 수 있습니다.");
            return;
        }
        const Json ai = aiResultJson(*result);
        sources.push_back({recording->text("file_name"), ai["transcriptSegments"], ai["summaryBlocks"]});
    }

    const std::string userId = call.caller.userId;
    const std::string noteId = crypto::uuidV4();
    const Json note = writeNote(sources, mode, period);
    // The allowance is read and spent in one transaction, so that notes asked for at the
    // same time cannot both take the last free one.
    const bool created = call.cloud.db.transaction([&] {
        if (!membership::isActive(membership::current(call.cloud.db, userId))) {
            const auto free = membership::usage(call.cloud.db, userId);
            if (free.integer("free_note_used") >= free.integer("free_note_total"))
                return false;
            call.cloud.db.execute("UPDATE ai_usage SET free_note_used = free_note_used + 1 WHERE user_id = ?", {userId});
        } else {
            membership::noteUsage(call.cloud.db, userId);
        }
        Json sourceIds = Json::array();
        for (const auto &id : *ids)
            sourceIds.push_back(id);
        call.cloud.db.execute(
            "INSERT INTO ai_notes (id, user_id, mode, period, source_ids, note, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {noteId, userId, mode, period, sourceIds.dump(), note.dump(), isoNow()});
        return true;
    });
    if (!created) {
        call.refuse("무료 AI 노트 생성 횟수를 모두 사용했습니다. 맴버쉽으로 계속 이용할 수 있어요.");
        return;
    }
    call.succeed({{"data", {{"noteId", noteId}, {"note", note}}}});
}

void deleteAiNote(const FunctionCall &call)
{
    const auto id = idParam(call, "noteId");
    if (!id)
        return;
    const int deleted = call.cloud.db.transaction([&] {
        const int count = call.cloud.db.execute("DELETE FROM ai_notes WHERE id = ? AND user_id = ?", {*id, call.caller.userId});
        if (count > 0)
            call.cloud.db.execute("UPDATE share_links SET status = 'revoked' WHERE source_type = 'ai_note' AND source_id = ?",
                                  {*id});
        return count;
    });
    if (deleted == 0) {
        call.refuse("AI 노트를 찾을 수 없습니다.");
        return;
    }
    call.succeed({{"data", {{"noteId", *id}}}});
}

} // namespace localcloud
