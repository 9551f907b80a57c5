// Share link actions of "cloud-recording-upload" (the public page is share_page.cpp).

#include "clock.h"
#include "cloud.h"
#include "crypto.h"
#include "http.h"
#include "recording_actions.h"
#include "text_parts.h"

namespace localcloud {
namespace {

constexpr std::size_t kMaxTitleBytes = 1024;

bool isScope(const std::string &scope)
{
    return scope == "summary" || scope == "transcript_summary" || scope == "full";
}

Json linkJson(const Cloud &cloud, const Database::Row &row)
{
    return {{"id", row.text("id")},
            {"sourceType", row.text("source_type")},
            {"sourceId", row.text("source_id")},
            {"title", row.text("title")},
            {"shareScope", row.text("share_scope")},
            {"shareUrl", cloud.baseUrl + "/s/" + row.text("slug")},
            {"status", row.text("status")},
            {"expiresAt", row.isNull("expires_at") ? Json() : Json(row.text("expires_at"))},
            {"createdAt", row.text("created_at")}};
}

// The name of the thing shared, or nullopt when the caller has no such recording or note.
std::optional<std::string> sourceName(const FunctionCall &call, const std::string &type, const std::string &id)
{
    if (type == "recording") {
        if (const auto recording = ownRecording(call, id))
            return recording->text("file_name");
        return std::nullopt;
    }
    const auto note = call.cloud.db.queryOne("SELECT note FROM ai_notes WHERE id = ? AND user_id = ?", {id, call.caller.userId});
    if (!note)
        return std::nullopt;
    const Json content = Json::parse(note->text("note"), nullptr, false);
    return content.is_object() ? content.value("title", std::string("AI 노트")) : std::string("AI 노트");
}

// Revokes or deletes one of the caller's links.
void changeLink(const FunctionCall &call, const char *sql, const char *missing)
{
    const auto id = idParam(call, "linkId");
    if (!id)
        return;
    if (call.cloud.db.execute(sql, {*id, call.caller.userId}) == 0) {
        call.refuse(missing);
        return;
    }
    call.succeed({{"data", {{"linkId", *id}}}});
}

} // namespace

void listShareLinks(const FunctionCall &call)
{
    Json links = Json::array();
    for (const auto &row : call.cloud.db.query("SELECT * FROM share_links WHERE user_id = ? ORDER BY created_at DESC, id",
                                               {call.caller.userId}))
        links.push_back(linkJson(call.cloud, row));
    call.succeed({{"data", {{"links", links}}}});
}

void createShareLink(const FunctionCall &call)
{
    const std::string type = http::stringField(call.body, "sourceType").value_or(std::string());
    const std::string scope = http::stringField(call.body, "shareScope").value_or(std::string());
    if ((type != "recording" && type != "ai_note") || !isScope(scope)) {
        call.reject("invalid_request", "sourceType 또는 shareScope 값이 올바르지 않습니다.");
        return;
    }
    const auto sourceId = idParam(call, "sourceId");
    if (!sourceId)
        return;
    const auto expiresAt = call.body.find("expiresAt");
    std::optional<std::string> expiry;
    if (expiresAt != call.body.end() && !expiresAt->is_null()) {
        const auto millis = expiresAt->is_string() ? millisFromIso(expiresAt->get<std::string>()) : std::nullopt;
        if (!millis) {
            call.reject("invalid_request", "expiresAt은 ISO-8601 시각이거나 null이어야 합니다.");
            return;
        }
        if (*millis <= nowMillis()) {
            call.refuse("만료 시각은 지금 이후여야 합니다.");
            return;
        }
        expiry = isoFromMillis(*millis);
    }
    const std::string sentTitle = textparts::trim(http::stringField(call.body, "title").value_or(std::string()));
    // The source is looked up and the link made in one transaction, so that a deletion of the
    // source comes wholly before (no link) or after (the deletion revokes the link).
    enum class Outcome { Created, NoSource, TitleTooLong };
    std::optional<Database::Row> link;
    const Outcome outcome = call.cloud.db.transaction([&] {
        const auto name = sourceName(call, type, *sourceId);
        if (!name)
            return Outcome::NoSource;
        const std::string title = sentTitle.empty() ? *name : sentTitle;
        if (title.size() > kMaxTitleBytes)
            return Outcome::TitleTooLong;
        const std::string id = crypto::uuidV4();
        call.cloud.db.execute("INSERT INTO share_links (id, user_id, source_type, source_id, title, share_scope, slug,"
                              " status, expires_at, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, 'active', ?, ?)",
                              {id, call.caller.userId, type, *sourceId, title, scope, crypto::randomHex(12), expiry, isoNow()});
        link = call.cloud.db.queryOne("SELECT * FROM share_links WHERE id = ?", {id});
        return Outcome::Created;
    });
    switch (outcome) {
    case Outcome::NoSource:
        call.refuse(type == "recording" ? "녹음을 찾을 수 없습니다." : "AI 노트를 찾을 수 없습니다.");
        return;
    case Outcome::TitleTooLong:
        call.reject("invalid_request", "title이 너무 깁니다.");
        return;
    case Outcome::Created:
        break;
    }
    call.succeed({{"data", linkJson(call.cloud, *link)}});
}

void deleteShareLink(const FunctionCall &call)
{
    changeLink(call, "DELETE FROM share_links WHERE id = ? AND user_id = ?", "공유 링크를 찾을 수 없습니다.");
}

void revokeShareLink(const FunctionCall &call)
{
    changeLink(call, "UPDATE share_links SET status = 'revoked' WHERE id = ? AND user_id = ?", "공유 링크를 찾을 수 없습니다.");
}

} // namespace localcloud
