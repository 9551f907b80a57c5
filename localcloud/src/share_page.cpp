// The public page behind a share link's address. What it shows follows the link's scope:
//   recording  "summary": the summary blocks; "transcript_summary": plus the transcript;
//              "full": plus the audio and the mind map.
//   AI note    "summary": summary, themes and decisions; "transcript_summary": plus the
//              transcripts of the recordings it was made from; "full": plus its mind map.
// Everything that came from a user (titles, transcripts, notes) is escaped.

#include "share_links.h"

#include "clock.h"
#include "cloud.h"
#include "http.h"
#include "recording_actions.h"
#include "signed_urls.h"
#include "text_parts.h"
#include "json.h"

#include <algorithm>
#include <optional>
#include <regex>
#include <vector>

namespace localcloud {
namespace {

constexpr std::int64_t kPageAudioLifetimeSeconds = 3600;
// Items per branch of the mind map drawn for a note without its own.
constexpr std::size_t kFallbackItems = 4;

using http::htmlEscape;

bool includesTranscript(const std::string &scope)
{
    return scope == "transcript_summary" || scope == "full";
}

// One paragraph per non-empty line.
std::string paragraphs(const std::string &text)
{
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto newline = text.find('\n', start);
        const std::string line = text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        if (!textparts::trim(line).empty())
            out += "<p>" + htmlEscape(line) + "</p>";
        if (newline == std::string::npos)
            break;
        start = newline + 1;
    }
    return out;
}

std::string clockText(const Json &ms)
{
    const std::int64_t seconds = ms.is_number_integer() ? std::max<std::int64_t>(0, ms.get<std::int64_t>()) / 1000 : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
    return buf;
}

// The title as the application shows a recording's: without one trailing audio extension,
// a recorder's "YYYYMMDDHHmmss" name (perhaps with "_editN") as "YYYY.MM.DD HH:mm", and
// nothing left as "녹음 파일".
std::string displayTitle(const std::string &title)
{
    static const std::regex extension(R"(\.(mp3|m4a|wav)$)", std::regex::icase);
    static const std::regex recorderName(R"(^(\d{4})(\d{2})(\d{2})(\d{2})(\d{2})\d{2}(?:_edit\d+)?$)");
    const std::string rest = std::regex_replace(title, extension, "");
    std::smatch digits;
    if (std::regex_match(rest, digits, recorderName))
        return digits.str(1) + "." + digits.str(2) + "." + digits.str(3) + " " + digits.str(4) + ":" + digits.str(5);
    return rest.empty() ? "녹음 파일" : rest;
}

std::string summaryHtml(const Json &ai)
{
    std::string html = "<h2>요약</h2>";
    for (const auto &block : ai["summaryBlocks"])
        html += "<h3>" + htmlEscape(textAt(block, "title")) + "</h3>" + paragraphs(textAt(block, "text"));
    return html;
}

std::string transcriptHtml(const Json &ai)
{
    std::string html;
    for (const auto &segment : ai["transcriptSegments"])
        html += "<p class=\"line\"><b>" + htmlEscape(textAt(segment, "speaker")) + "</b> <span>"
            + clockText(segment.is_object() ? segment.value("startMs", Json()) : Json()) + "</span> "
            + htmlEscape(textAt(segment, "text")) + "</p>";
    return html;
}

// The link owner's active recording and its finished AI result (null when it has none).
std::optional<std::pair<Database::Row, Json>> ownedRecording(Cloud &cloud, const std::string &userId,
                                                             const std::string &recordingId)
{
    const auto recording = cloud.db.queryOne(
        "SELECT * FROM cloud_recording_objects WHERE id = ? AND user_id = ? AND status = 'active'", {recordingId, userId});
    if (!recording)
        return std::nullopt;
    const auto result = cloud.db.queryOne("SELECT * FROM cloud_recording_ai_results WHERE recording_id = ?", {recordingId});
    return std::make_pair(*recording, result ? aiResultJson(*result) : Json());
}

// The page's content for a shared recording; nullopt when the recording is gone.
std::optional<std::string> recordingBody(Cloud &cloud, const Database::Row &link)
{
    const auto found = ownedRecording(cloud, link.text("user_id"), link.text("source_id"));
    if (!found)
        return std::nullopt;
    const auto &[recording, ai] = *found;
    const std::string scope = link.text("share_scope");
    std::string html;
    if (scope == "full" && !recording.isNull("storage_file"))
        html += "<h2>음성</h2><audio controls preload=\"none\" src=\""
            + htmlEscape(signObjectUrl(cloud, recordingObjectPath(recording), kPageAudioLifetimeSeconds)) + "\"></audio>";
    if (ai.is_null())
        return html + "<p>AI 결과가 아직 없습니다.</p>";
    html += summaryHtml(ai);
    if (includesTranscript(scope))
        html += "<h2>전사</h2>" + transcriptHtml(ai);
    if (scope == "full" && ai["mindmapImageBase64"].is_string())
        html += "<h2>마인드맵</h2><img alt=\"마인드맵\" src=\"" + htmlEscape(ai["mindmapImageBase64"].get<std::string>())
            + "\">";
    return html;
}

// The link owner's recordings that a note was made from and that are still there, in the
// note's order, with their AI results.
std::vector<std::pair<Database::Row, Json>> noteSources(Cloud &cloud, const std::string &userId,
                                                        const std::string &sourceIdsText)
{
    const Json ids = Json::parse(sourceIdsText, nullptr, false);
    std::vector<std::pair<Database::Row, Json>> sources;
    if (ids.is_array())
        for (const auto &id : ids)
            if (auto found = id.is_string() ? ownedRecording(cloud, userId, id.get<std::string>()) : std::nullopt)
                sources.push_back(std::move(*found));
    return sources;
}

std::string sourceTranscriptsHtml(const std::vector<std::pair<Database::Row, Json>> &sources)
{
    std::string html;
    for (const auto &[recording, ai] : sources)
        if (!ai.is_null())
            html += "<h3>" + htmlEscape(displayTitle(recording.text("file_name"))) + "</h3>" + transcriptHtml(ai);
    return html.empty() ? std::string() : "<h2>전사</h2>" + html;
}

// The texts of a JSON array that are not blank; nothing for anything else.
std::vector<std::string> textList(const Json &value)
{
    std::vector<std::string> texts;
    if (value.is_array())
        for (const auto &item : value)
            if (item.is_string() && !textparts::trim(item.get<std::string>()).empty())
                texts.push_back(item.get<std::string>());
    return texts;
}

// The items of a bulleted text: the pieces between line breaks, "•", "·" and "-", trimmed.
std::vector<std::string> bulletItems(const std::string &text)
{
    static const std::regex separators("(?:[\r\n-]|\xE2\x80\xA2|\xC2\xB7)+");
    std::vector<std::string> items;
    for (std::sregex_token_iterator piece(text.begin(), text.end(), separators, -1), end; piece != end; ++piece)
        if (std::string item = textparts::trim(piece->str()); !item.empty())
            items.push_back(std::move(item));
    return items;
}

struct MindMapBranch {
    std::string title;
    std::vector<std::string> items;
};

struct MindMap {
    std::string center;
    std::vector<MindMapBranch> branches;
};

// The mind map the application draws for a note: its own when it has a branch; otherwise one
// around the note's title with up to four of its themes, decisions and (still present) source
// recordings, oldest first, leaving out what has none.
MindMap noteMindMap(const Json &note, const std::vector<std::pair<Database::Row, Json>> &sources)
{
    const Json stored = note.value("mindmap", Json());
    MindMap own{stored.contains("center") && stored["center"].is_string() ? stored["center"].get<std::string>() : "AI 노트", {}};
    if (stored.is_object() && stored.value("branches", Json()).is_array())
        for (const auto &branch : stored["branches"])
            if (branch.is_object() && !textparts::trim(textAt(branch, "title")).empty())
                own.branches.push_back({textAt(branch, "title"), textList(branch.value("items", Json()))});
    if (!own.branches.empty())
        return own;

    const auto firstFew = [](std::vector<std::string> items) {
        items.resize(std::min(items.size(), kFallbackItems));
        return items;
    };
    MindMap fallback{note.contains("title") && note["title"].is_string() ? note["title"].get<std::string>() : "AI 노트", {}};
    fallback.branches.push_back({"반복 주제", firstFew(textList(note.value("themes", Json())))});
    fallback.branches.push_back({"결정사항", firstFew(bulletItems(textAt(note, "decisions")))});
    std::vector<const Database::Row *> recordings;
    for (const auto &source : sources)
        recordings.push_back(&source.first);
    std::stable_sort(recordings.begin(), recordings.end(), [](const Database::Row *a, const Database::Row *b) {
        return a->text("recorded_at") < b->text("recorded_at");
    });
    std::vector<std::string> titles;
    for (const Database::Row *recording : recordings)
        titles.push_back(displayTitle(recording->text("file_name")));
    fallback.branches.push_back({"관련 녹음", firstFew(std::move(titles))});
    std::erase_if(fallback.branches, [](const MindMapBranch &branch) { return branch.items.empty(); });
    return fallback;
}

std::string mindMapHtml(const MindMap &mindMap)
{
    std::string html = "<h2>마인드맵</h2><p><b>" + htmlEscape(mindMap.center) + "</b></p><ul>";
    for (const auto &branch : mindMap.branches) {
        html += "<li>" + htmlEscape(branch.title) + "<ul>";
        for (const auto &item : branch.items)
            html += "<li>" + htmlEscape(item) + "</li>";
        html += "</ul></li>";
    }
    return html + "</ul>";
}

// The page's content for a shared AI note; nullopt when the note is gone.
std::optional<std::string> noteBody(Cloud &cloud, const Database::Row &link)
{
    const auto row = cloud.db.queryOne("SELECT note, source_ids FROM ai_notes WHERE id = ? AND user_id = ?",
                                       {link.text("source_id"), link.text("user_id")});
    const Json note = row ? Json::parse(row->text("note"), nullptr, false) : Json();
    if (!note.is_object())
        return std::nullopt;
    const std::string scope = link.text("share_scope");
    std::string html = "<h2>종합 요약</h2>" + paragraphs(textAt(note, "summary"));
    const Json themes = note.value("themes", Json::array());
    if (themes.is_array() && !themes.empty()) {
        html += "<h2>반복해서 나온 주제</h2><ul>";
        for (const auto &theme : themes)
            if (theme.is_string())
                html += "<li>" + htmlEscape(theme.get<std::string>()) + "</li>";
        html += "</ul>";
    }
    if (const std::string decisions = textAt(note, "decisions"); !textparts::trim(decisions).empty())
        html += "<h2>결정사항</h2>" + paragraphs(decisions);
    if (!includesTranscript(scope))
        return html;
    const auto sources = noteSources(cloud, link.text("user_id"), row->text("source_ids"));
    html += sourceTranscriptsHtml(sources);
    if (scope == "full")
        html += mindMapHtml(noteMindMap(note, sources));
    return html;
}

std::string page(const std::string &title, const std::string &body)
{
    return "<!doctype html><html lang=\"ko\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>"
        + htmlEscape(title)
        + " · CORVANTA AI 공유</title><style>body{font-family:sans-serif;background:#E9EDF2;margin:0;padding:40px}"
          "main{background:#fff;border-radius:18px;padding:32px;max-width:760px;margin:auto}"
          "h1{color:#222831}h2{color:#14B8A6;font-size:16px;margin-top:28px}h3{color:#222831;font-size:15px}"
          "p,li{color:#39404C;line-height:1.6}.line span{color:#8A909A;font-size:12px}img{max-width:100%}"
          "audio{width:100%}</style></head><body><main><h1>"
        + htmlEscape(title) + "</h1>" + body + "</main></body></html>";
}

void answer(httplib::Response &res, int status, const std::string &html)
{
    // Revocation and expiry must show at the next visit, so no copy may be kept.
    res.set_header("Cache-Control", "no-store");
    http::sendHtml(res, status, html);
}

void showSharePage(const httplib::Request &req, httplib::Response &res, Cloud &cloud)
{
    const auto link = cloud.db.queryOne("SELECT * FROM share_links WHERE slug = ?", {std::string(req.matches[1])});
    // A link to a recording or note that was deleted since leads nowhere, like an unknown one
    // (its owner never stopped it).
    std::optional<std::string> body;
    if (link)
        body = link->text("source_type") == "ai_note" ? noteBody(cloud, *link) : recordingBody(cloud, *link);
    if (!body) {
        answer(res, 404, page("링크를 찾을 수 없습니다", "<p>주소를 다시 확인해주세요.</p>"));
        return;
    }
    if (link->text("status") == "revoked") {
        answer(res, 410, page("공유가 중지된 링크입니다", "<p>공유한 사람이 이 링크의 공유를 중지했습니다.</p>"));
        return;
    }
    // The application counts a link as expired only after its expiry instant.
    const auto expires = millisFromIso(link->text("expires_at"));
    if (expires && *expires < nowMillis()) {
        answer(res, 410, page("만료된 링크입니다", "<p>공유 기간이 끝났습니다. 공유한 사람에게 새 링크를 요청해주세요.</p>"));
        return;
    }
    answer(res, 200, page(displayTitle(link->text("title")), *body));
}

} // namespace

void registerSharePageRoutes(httplib::Server &server, Cloud &cloud)
{
    server.Get(R"(/s/([0-9A-Za-z_-]{1,64}))",
               [&cloud](const httplib::Request &req, httplib::Response &res) { showSharePage(req, res, cloud); });
}

} // namespace localcloud
