#include "note_writer.h"

#include "text_parts.h"
#include "json.h"

#include <algorithm>
#include <map>
#include <set>

namespace localcloud {
namespace {

using textparts::sentences;
using textparts::trim;

constexpr std::size_t kMaxPoints = 6;
constexpr std::size_t kMaxThemes = 5;
constexpr std::size_t kSummaryThemes = 3;
constexpr std::size_t kMaxLeads = 4;
constexpr std::size_t kMaxBranches = 5;
constexpr std::size_t kMaxBranchItems = 4;

struct Mode {
    const char *name;
    const char *label;         // the mode as the application names it
    const char *titleWord;     // what a note of this mode is called after its period
    const char *pointsBranch;  // the mind-map branch holding the mode's points
    std::vector<const char *> blockCues;     // summary blocks titled so are points as a whole
    std::vector<const char *> sentenceCues;  // phrases that make any other sentence a point
};

const std::vector<Mode> &modes()
{
    static const std::vector<Mode> all = {
        {"digest", "종합 정리", "종합 정리", "핵심 내용", {"결정", "할 일", "후속", "우선순위"},
         {"결정", "하기로", "합의", "확정", "해야"}},
        {"meeting", "회의록", "회의록", "결정 사항", {"결정", "합의", "우선순위"},
         {"결정", "하기로", "합의", "정했", "확정", "죠."}},
        {"customer", "고객 니즈", "고객 니즈", "고객 요청", {"고객", "요구", "요청", "니즈", "불편"},
         {"불편", "원하", "원해", "원합", "어려", "어렵", "좋겠", "요청", "문의"}},
        {"tasks", "할 일 추출", "할 일", "할 일", {"할 일", "후속", "일정", "조치"},
         {"해야", "까지", "준비", "맡아", "겠습니다"}},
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

// How the note's title and its first sentence name the period.
struct Period {
    const char *name;
    const char *title;
    const char *phrase;
};

const Period &periodNamed(const std::string &name)
{
    static const Period all[] = {
        {"today", "오늘", "오늘"},
        {"week", "이번 주", "이번 주"},
        {"month", "이번 달", "이번 달"},
        {"custom", "선택 기간", "선택한 기간의"},
    };
    for (const auto &period : all)
        if (name == period.name)
            return period;
    return all[3];
}

std::vector<Json> objects(const Json &list)
{
    std::vector<Json> out;
    if (list.is_array())
        for (const auto &item : list)
            if (item.is_object())
                out.push_back(item);
    return out;
}

std::string displayName(const std::string &fileName)
{
    const auto dot = fileName.rfind('.');
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

bool containsAny(const std::string &text, const std::vector<const char *> &cues)
{
    return std::any_of(cues.begin(), cues.end(), [&](const char *cue) { return text.find(cue) != std::string::npos; });
}

// A sentence that can stand in a note: not a question, not a greeting.
bool isStatement(const std::string &sentence)
{
    return !sentence.empty() && sentence.back() != '?' && !textparts::isPleasantry(sentence);
}

std::vector<std::string> transcriptSentences(const NoteSource &source)
{
    std::vector<std::string> out;
    for (const auto &segment : objects(source.transcriptSegments))
        for (auto &sentence : sentences(textAt(segment, "text")))
            out.push_back(std::move(sentence));
    return out;
}

std::string allText(const NoteSource &source)
{
    std::string text;
    for (const auto &segment : objects(source.transcriptSegments))
        text += textAt(segment, "text") + "\n";
    for (const auto &block : objects(source.summaryBlocks))
        text += textAt(block, "text") + "\n";
    return text;
}

// What a recording says first: its first summary statement, else its first spoken one.
std::string leadSentence(const NoteSource &source)
{
    for (const auto &block : objects(source.summaryBlocks))
        for (const auto &sentence : sentences(textAt(block, "text")))
            if (isStatement(sentence))
                return sentence;
    for (const auto &sentence : transcriptSentences(source))
        if (isStatement(sentence))
            return sentence;
    return {};
}

// The sentences of one recording that the mode lists: from its summary when that has any,
// else from what was said.
std::vector<std::string> pointsOf(const NoteSource &source, const Mode &mode)
{
    std::vector<std::string> points;
    for (const auto &block : objects(source.summaryBlocks)) {
        const bool wholeBlock = containsAny(textAt(block, "title"), mode.blockCues);
        for (const auto &sentence : sentences(textAt(block, "text")))
            if (isStatement(sentence) && (wholeBlock || containsAny(sentence, mode.sentenceCues)))
                points.push_back(sentence);
    }
    if (points.empty())
        for (const auto &sentence : transcriptSentences(source))
            if (isStatement(sentence) && containsAny(sentence, mode.sentenceCues))
                points.push_back(sentence);
    return points;
}

// Takes the recordings' points in turns, so that one long recording does not crowd out
// the others; repeated sentences count once.
std::vector<std::string> interleave(const std::vector<std::vector<std::string>> &lists, std::size_t limit)
{
    std::vector<std::string> out;
    for (std::size_t round = 0; out.size() < limit; ++round) {
        bool any = false;
        for (const auto &list : lists) {
            if (round >= list.size())
                continue;
            any = true;
            if (out.size() < limit && std::find(out.begin(), out.end(), list[round]) == out.end())
                out.push_back(list[round]);
        }
        if (!any)
            break;
    }
    return out;
}

// Words ranked by how many recordings use them, then how often, then where they first
// appear.
std::vector<std::string> rankedWords(const std::vector<std::string> &texts, std::size_t limit)
{
    struct Score {
        std::size_t sources = 0;
        std::size_t count = 0;
        std::size_t first = 0;
    };
    std::map<std::string, Score> scores;
    std::size_t position = 0;
    for (const auto &text : texts) {
        std::set<std::string> seenHere;
        for (const auto &word : textparts::contentWords(text)) {
            auto [it, added] = scores.try_emplace(word, Score{0, 0, position});
            ++position;
            ++it->second.count;
            if (seenHere.insert(word).second)
                ++it->second.sources;
        }
    }
    std::vector<std::pair<std::string, Score>> ranked(scores.begin(), scores.end());
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        if (a.second.sources != b.second.sources)
            return a.second.sources > b.second.sources;
        if (a.second.count != b.second.count)
            return a.second.count > b.second.count;
        return a.second.first < b.second.first;
    });
    std::vector<std::string> out;
    for (std::size_t i = 0; i < ranked.size() && i < limit; ++i)
        out.push_back(ranked[i].first);
    return out;
}

std::string joined(const std::vector<std::string> &items, std::size_t limit, const char *separator)
{
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < limit; ++i)
        out += (i == 0 ? "" : separator) + items[i];
    return out;
}

Json firstItems(const std::vector<std::string> &items, std::size_t limit)
{
    Json out = Json::array();
    for (std::size_t i = 0; i < items.size() && i < limit; ++i) {
        std::string item = items[i];
        if (!item.empty() && item.back() == '.')
            item.pop_back();
        out.push_back(item);
    }
    return out;
}

std::string summaryText(const std::vector<NoteSource> &sources, const Mode &mode, const Period &period,
                        const std::vector<std::string> &themes)
{
    std::string summary = std::string(period.phrase) + " 녹음 " + std::to_string(sources.size()) + "개를 " + mode.label
        + " 관점에서 정리했습니다.";
    if (!themes.empty())
        summary += " 주요 주제는 " + joined(themes, kSummaryThemes, ", ") + "입니다.";
    std::size_t leads = 0;
    for (const auto &source : sources)
        if (const std::string lead = leadSentence(source); !lead.empty() && leads < kMaxLeads) {
            summary += " " + lead;
            ++leads;
        }
    if (sources.size() > kMaxLeads)
        summary += " 그 밖에 녹음 " + std::to_string(sources.size() - kMaxLeads) + "개의 내용도 함께 반영했습니다.";
    return summary;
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

Json writeNote(const std::vector<NoteSource> &sources, const std::string &modeName, const std::string &periodName)
{
    const Mode &mode = modeNamed(modeName);
    const Period &period = periodNamed(periodName);
    const std::string title = std::string(period.title) + " " + mode.titleWord;

    std::vector<std::string> texts;
    std::vector<std::vector<std::string>> pointLists;
    for (const auto &source : sources) {
        texts.push_back(allText(source));
        pointLists.push_back(pointsOf(source, mode));
    }
    const std::vector<std::string> themes = rankedWords(texts, kMaxThemes);
    std::vector<std::string> points = interleave(pointLists, kMaxPoints);
    const bool cued = !points.empty();
    if (!cued)
        for (const auto &source : sources)
            if (const std::string lead = leadSentence(source); !lead.empty() && points.size() < kMaxPoints)
                points.push_back(lead);

    std::string decisions;
    for (const auto &point : points)
        decisions += (decisions.empty() ? "- " : "\n- ") + point;

    Json branches = Json::array();
    if (cued)
        branches.push_back({{"title", mode.pointsBranch}, {"items", firstItems(points, kMaxBranchItems)}});
    if (!themes.empty())
        branches.push_back({{"title", "주요 주제"}, {"items", firstItems(themes, kMaxBranchItems)}});
    for (std::size_t i = 0; i < sources.size() && branches.size() < kMaxBranches; ++i)
        branches.push_back({{"title", displayName(sources[i].fileName)},
                            {"items", firstItems(rankedWords({texts[i]}, kMaxBranchItems), kMaxBranchItems)}});

    Json themeList = Json::array();
    for (const auto &theme : themes)
        themeList.push_back(theme);
    return {{"title", title},
            {"summary", summaryText(sources, mode, period, themes)},
            {"themes", themeList},
            {"decisions", decisions},
            {"mindmap", {{"center", title}, {"branches", branches}}}};
}

} // namespace localcloud
