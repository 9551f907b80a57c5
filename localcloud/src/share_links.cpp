// Share link actions of "cloud-recording-upload" and the public page of a link.

#include "share_links.h"

#include "clock.h"
#include "cloud.h"
#include "crypto.h"
#include "http.h"
#include "recording_actions.h"
#include "signed_urls.h"

namespace localcloud {
namespace {

constexpr std::size_t kMaxTitleBytes = 200;
constexpr std::int64_t kPageAudioLifetimeSeconds = 3600;

bool isScope(const std::string &scope)
{
    return scope == "summary" || scope == "transcript_summary" || scope == "full";
}

std::string trim(const std::string &text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    return begin == std::string::npos ? std::string() : text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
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

std::string escape(const std::string &text)
{
    return http::htmlEscape(text);
}

std::string paragraphs(const std::string &text)
{
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto newline = text.find('\n', start);
        const std::string line = text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        if (!trim(line).empty())
            out += "<p>" + escape(line) + "</p>";
        if (newline == std::string::npos)
            break;
        start = newline + 1;
    }
    return out;
}

std::string formatMs(std::int64_t ms)
{
    const std::int64_t seconds = ms / 1000;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
    return buf;
}

std::string recordingBody(Cloud &cloud, const Database::Row &link)
{
    const auto recording = cloud.db.queryOne(
        "SELECT * FROM cloud_recording_objects WHERE id = ? AND user_id = ? AND status = 'active'",
        {link.text("source_id"), link.text("user_id")});
    if (!recording)
        return "<p>공유된 녹음을 찾을 수 없습니다.</p>";
    const auto result = cloud.db.queryOne("SELECT * FROM cloud_recording_ai_results WHERE recording_id = ?",
                                          {recording->text("id")});
    const Json ai = result ? aiResultJson(*result) : Json();
    const std::string scope = link.text("share_scope");
    std::string html;
    if (scope == "full" && !recording->isNull("storage_file"))
        html += "<audio controls preload=\"none\" src=\""
            + escape(signObjectUrl(cloud, recordingObjectPath(*recording), kPageAudioLifetimeSeconds)) + "\"></audio>";
    if (ai.is_null())
        return html + "<p>AI 결과가 아직 없습니다.</p>";
    html += "<h2>요약</h2>";
    for (const auto &block : ai["summaryBlocks"])
        html += "<h3>" + escape(block.value("title", std::string("요약"))) + "</h3>" + paragraphs(block.value("text", std::string()));
    if (scope == "transcript_summary" || scope == "full") {
        html += "<h2>전사</h2>";
        for (const auto &segment : ai["transcriptSegments"])
            html += "<p class=\"line\"><b>" + escape(segment.value("speaker", std::string("화자"))) + "</b> <span>"
                + formatMs(segment.value("startMs", std::int64_t{0})) + "</span> " + escape(segment.value("text", std::string()))
                + "</p>";
    }
    if (scope == "full" && ai["mindmapImageBase64"].is_string())
        html += "<h2>마인드맵</h2><img alt=\"마인드맵\" src=\"" + escape(ai["mindmapImageBase64"].get<std::string>()) + "\">";
    return html;
}

std::string noteBody(Cloud &cloud, const Database::Row &link)
{
    const auto row = cloud.db.queryOne("SELECT note FROM ai_notes WHERE id = ? AND user_id = ?",
                                       {link.text("source_id"), link.text("user_id")});
    const Json note = row ? Json::parse(row->text("note"), nullptr, false) : Json();
    if (!note.is_object())
        return "<p>공유된 AI 노트를 찾을 수 없습니다.</p>";
    const std::string scope = link.text("share_scope");
    std::string html = "<h2>요약</h2>" + paragraphs(note.value("summary", std::string()));
    if (scope == "transcript_summary" || scope == "full") {
        html += "<h2>주요 주제</h2><ul>";
        for (const auto &theme : note.value("themes", Json::array()))
            if (theme.is_string())
                html += "<li>" + escape(theme.get<std::string>()) + "</li>";
        html += "</ul><h2>결정 및 할 일</h2>" + paragraphs(note.value("decisions", std::string()));
    }
    if (scope == "full" && note.contains("mindmap") && note["mindmap"].is_object()) {
        html += "<h2>마인드맵 · " + escape(note["mindmap"].value("center", std::string())) + "</h2><ul>";
        for (const auto &branch : note["mindmap"].value("branches", Json::array())) {
            if (!branch.is_object())
                continue;
            html += "<li>" + escape(branch.value("title", std::string())) + "<ul>";
            for (const auto &item : branch.value("items", Json::array()))
                if (item.is_string())
                    html += "<li>" + escape(item.get<std::string>()) + "</li>";
            html += "</ul></li>";
        }
        html += "</ul>";
    }
    return html;
}

std::string sharePage(const std::string &title, const std::string &body)
{
    return "<!doctype html><html lang=\"ko\"><head><meta charset=\"utf-8\"><title>" + escape(title)
        + " · CORVANTA AI 공유</title><style>body{font-family:sans-serif;background:#E9EDF2;margin:0;padding:40px}"
          "main{background:#fff;border-radius:18px;padding:32px;max-width:760px;margin:auto}"
          "h1{color:#222831}h2{color:#14B8A6;font-size:16px;margin-top:28px}p{color:#39404C;line-height:1.6}"
          ".line span{color:#8A909A;font-size:12px}img{max-width:100%}audio{width:100%}</style></head><body><main>"
          "<h1>"
        + escape(title) + "</h1>" + body + "</main></body></html>";
}

void showSharePage(const httplib::Request &req, httplib::Response &res, Cloud &cloud)
{
    const auto link = cloud.db.queryOne("SELECT * FROM share_links WHERE slug = ?", {std::string(req.matches[1])});
    if (!link) {
        http::sendHtml(res, 404, sharePage("링크를 찾을 수 없습니다", "<p>주소를 다시 확인해주세요.</p>"));
        return;
    }
    if (link->text("status") == "revoked") {
        http::sendHtml(res, 410, sharePage("공유가 중지된 링크입니다", "<p>공유한 사람이 이 링크를 중지했습니다.</p>"));
        return;
    }
    const auto expires = millisFromIso(link->text("expires_at"));
    if (expires && *expires <= nowMillis()) {
        http::sendHtml(res, 410, sharePage("만료된 링크입니다", "<p>공유 기간이 끝났습니다.</p>"));
        return;
    }
    const std::string body = link->text("source_type") == "ai_note" ? noteBody(cloud, *link) : recordingBody(cloud, *link);
    http::sendHtml(res, 200, sharePage(link->text("title"), body));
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
    const auto name = sourceName(call, type, *sourceId);
    if (!name) {
        call.refuse(type == "recording" ? "녹음을 찾을 수 없습니다." : "AI 노트를 찾을 수 없습니다.");
        return;
    }
    std::string title = trim(http::stringField(call.body, "title").value_or(std::string()));
    if (title.empty())
        title = *name;
    if (title.size() > kMaxTitleBytes) {
        call.reject("invalid_request", "title이 너무 깁니다.");
        return;
    }
    const std::string id = crypto::uuidV4();
    call.cloud.db.execute("INSERT INTO share_links (id, user_id, source_type, source_id, title, share_scope, slug,"
                          " status, expires_at, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, 'active', ?, ?)",
                          {id, call.caller.userId, type, *sourceId, title, scope, crypto::randomHex(12), expiry, isoNow()});
    call.succeed({{"data", linkJson(call.cloud, *call.cloud.db.queryOne("SELECT * FROM share_links WHERE id = ?", {id}))}});
}

void deleteShareLink(const FunctionCall &call)
{
    changeLink(call, "DELETE FROM share_links WHERE id = ? AND user_id = ?", "공유 링크를 찾을 수 없습니다.");
}

void revokeShareLink(const FunctionCall &call)
{
    changeLink(call, "UPDATE share_links SET status = 'revoked' WHERE id = ? AND user_id = ?", "공유 링크를 찾을 수 없습니다.");
}

void registerSharePageRoutes(httplib::Server &server, Cloud &cloud)
{
    server.Get(R"(/s/([0-9A-Za-z_-]{1,64}))",
               [&cloud](const httplib::Request &req, httplib::Response &res) { showSharePage(req, res, cloud); });
}

} // namespace localcloud
