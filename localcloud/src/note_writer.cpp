#include "note_writer.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

namespace localcloud {
namespace {

constexpr std::size_t kMaxDecisions = 6;
constexpr std::size_t kMaxThemes = 5;
constexpr std::size_t kMaxBranches = 5;
constexpr std::size_t kMaxBranchItems = 4;

struct Mode {
    const char *name;
    const char *label;
    std::vector<const char *> cues;   // phrases that mark a sentence worth listing
};

const std::vector<Mode> &modes()
{
    static const std::vector<Mode> all = {
        {"digest", "다이제스트", {}},
        {"meeting", "회의 정리", {"결정", "하기로", "합의", "정했", "확정"}},
        {"customer", "고객 대화 정리", {"요청", "문의", "불편", "원하", "고객"}},
        {"tasks", "할 일 정리", {"까지", "해야", "준비", "맡", "확인", "보내"}},
    };
    return all;
}

const Mode &modeNamed(const std::string &name)
{
    for (const auto &mode : modes())
        if (name == mode.name)
            return mode;
    return modes().front();
}

std::string periodLabel(const std::string &period)
{
    if (period == "today") return "오늘";
    if (period == "week") return "이번 주";
    if (period == "month") return "이번 달";
    return "선택 기간";
}

std::string textOf(const Json &object, const char *key)
{
    const auto it = object.is_object() ? object.find(key) : object.end();
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string trim(std::string_view text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    return std::string(text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1));
}

// Sentences end at ".", "?" or "!" followed by white space or the end.
std::vector<std::string> sentences(const std::string &text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == '.' || c == '?' || c == '!') && (i + 1 == text.size() || text[i + 1] == ' ' || text[i + 1] == '\n')) {
            if (auto sentence = trim(std::string_view(text).substr(start, i + 1 - start)); !sentence.empty())
                out.push_back(std::move(sentence));
            start = i + 1;
        }
    }
    if (auto rest = trim(std::string_view(text).substr(std::min(start, text.size()))); !rest.empty())
        out.push_back(std::move(rest));
    return out;
}

std::string stripExtension(const std::string &fileName)
{
    const auto dot = fileName.rfind('.');
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

// What a recording says first: its first summary sentence, else its first transcript line.
std::string leadSentence(const NoteSource &source)
{
    for (const auto &block : source.summaryBlocks)
        if (const auto found = sentences(textOf(block, "text")); !found.empty())
            return found.front();
    for (const auto &segment : source.transcriptSegments)
        if (const auto found = sentences(textOf(segment, "text")); !found.empty())
            return found.front();
    return {};
}

std::vector<std::string> cuedSentences(const std::vector<NoteSource> &sources, const Mode &mode)
{
    std::vector<std::string> found;
    if (mode.cues.empty())
        return found;
    for (const auto &source : sources)
        for (const auto &segment : source.transcriptSegments)
            for (const auto &sentence : sentences(textOf(segment, "text")))
                if (found.size() < kMaxDecisions
                    && std::any_of(mode.cues.begin(), mode.cues.end(),
                                   [&](const char *cue) { return sentence.find(cue) != std::string::npos; })
                    && std::find(found.begin(), found.end(), sentence) == found.end())
                    found.push_back(sentence);
    return found;
}

} // namespace

bool isNoteMode(const std::string &mode)
{
    return std::any_of(modes().begin(), modes().end(), [&](const Mode &m) { return mode == m.name; });
}

bool isNotePeriod(const std::string &period)
{
    return period == "today" || period == "week" || period == "month" || period == "custom";
}

Json writeNote(const std::vector<NoteSource> &sources, const std::string &modeName, const std::string &period)
{
    const Mode &mode = modeNamed(modeName);
    const std::string title = periodLabel(period) + " " + mode.label;

    std::string summary = std::to_string(sources.size()) + "개 녹음을 " + mode.label + " 관점에서 정리했습니다.";
    std::vector<std::string> leads;
    for (const auto &source : sources)
        if (auto lead = leadSentence(source); !lead.empty()) {
            summary += " " + lead;
            leads.push_back(std::move(lead));
        }

    Json themes = Json::array();
    std::set<std::string> seen;
    for (const auto &source : sources)
        for (const auto &block : source.summaryBlocks)
            if (const std::string theme = trim(textOf(block, "title"));
                !theme.empty() && themes.size() < kMaxThemes && seen.insert(theme).second)
                themes.push_back(theme);
    if (themes.empty())
        for (const auto &source : sources)
            if (themes.size() < kMaxThemes)
                themes.push_back(stripExtension(source.fileName));

    std::vector<std::string> decisionLines = cuedSentences(sources, mode);
    if (decisionLines.empty())
        decisionLines.assign(leads.begin(), leads.begin() + static_cast<long>(std::min(leads.size(), kMaxDecisions)));
    std::string decisions;
    for (const auto &line : decisionLines)
        decisions += (decisions.empty() ? "- " : "\n- ") + line;

    Json branches = Json::array();
    for (const auto &source : sources) {
        if (branches.size() == kMaxBranches)
            break;
        Json items = Json::array();
        for (const auto &block : source.summaryBlocks)
            if (const std::string item = trim(textOf(block, "title")); !item.empty() && items.size() < kMaxBranchItems)
                items.push_back(item);
        branches.push_back({{"title", stripExtension(source.fileName)}, {"items", items}});
    }

    return {{"title", title},
            {"summary", summary},
            {"themes", themes},
            {"decisions", decisions},
            {"mindmap", {{"center", title}, {"branches", branches}}}};
}

} // namespace localcloud
