#include "text_parts.h"

#include <algorithm>
#include <iterator>

namespace localcloud::textparts {
namespace {

constexpr std::string_view kSpace = " \t\r\n";

// Longest first, so that "에서" is dropped whole rather than as "서".
constexpr std::string_view kParticles[] = {
    "에서는", "으로는", "이라고", "에게서", "까지", "부터", "에서", "에게", "으로", "처럼", "보다", "마다", "이나",
    "와",     "과",     "은",     "는",     "이",   "가",   "을",   "를",   "에",   "의",   "로",   "도",   "만",
    "께",
};

// Last syllables and endings of verbs and adjectives.
constexpr std::string_view kPredicateLastSyllables[] = {"다", "요", "죠", "며", "면", "데", "까", "네", "니", "한", "게"};
constexpr std::string_view kPredicateEndings[] = {
    "하고", "있고", "되고", "않고", "했고", "하지", "않지", "하게", "있게", "되게",
    "해서", "어서", "아서", "려고", "하는", "했던", "기로",
};

constexpr std::string_view kFillers[] = {
    "이번", "다음", "지난", "먼저", "그리고", "그럼", "그러면", "그래서", "하지만", "그런데", "오늘", "내일", "어제",
    "정도", "우리", "저희", "제가", "이것", "그것", "이거", "그거", "여기", "거기", "어떤", "많이", "가장", "바로",
    "모두", "함께", "다시", "지금", "혹시", "일단", "이제", "또한", "아주", "너무", "조금", "계속", "얼마", "정말",
    "부분", "경우", "때문", "위해", "통해", "관련", "녹음", "주로", "따로", "훨씬", "평소", "서로", "미리", "아직",
    "이미", "특히", "보통", "항상", "자주",
};

constexpr std::string_view kPleasantries[] = {"감사합니다", "안녕하세요", "여기까지", "수고하셨", "회의를 시작"};

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::size_t codePoints(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Outer punctuation: ASCII marks plus the quotes and dots Korean text uses.
std::string_view stripPunctuation(std::string_view word)
{
    static constexpr std::string_view wide[] = {"“", "”", "‘", "’", "·", "…", "「", "」"};
    for (bool changed = true; changed && !word.empty();) {
        changed = false;
        const auto ascii = [](char c) { return std::string_view(".,?!\"'()[]:;~-").find(c) != std::string_view::npos; };
        if (ascii(word.front())) {
            word.remove_prefix(1);
            changed = true;
        } else if (ascii(word.back())) {
            word.remove_suffix(1);
            changed = true;
        }
        for (const auto mark : wide) {
            if (word.substr(0, mark.size()) == mark) {
                word.remove_prefix(mark.size());
                changed = true;
            }
            if (endsWith(word, mark)) {
                word.remove_suffix(mark.size());
                changed = true;
            }
        }
    }
    return word;
}

std::string_view withoutParticle(std::string_view word)
{
    for (const auto particle : kParticles)
        if (endsWith(word, particle) && codePoints(word.substr(0, word.size() - particle.size())) >= 2)
            return word.substr(0, word.size() - particle.size());
    return word;
}

bool isPredicate(std::string_view word)
{
    return std::any_of(std::begin(kPredicateLastSyllables), std::end(kPredicateLastSyllables),
                       [&](std::string_view s) { return endsWith(word, s); })
        || std::any_of(std::begin(kPredicateEndings), std::end(kPredicateEndings), [&](std::string_view s) { return endsWith(word, s); });
}

} // namespace

std::string trim(std::string_view text)
{
    const auto begin = text.find_first_not_of(kSpace);
    if (begin == std::string_view::npos)
        return {};
    return std::string(text.substr(begin, text.find_last_not_of(kSpace) - begin + 1));
}

std::vector<std::string> sentences(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool atEnd = i + 1 == text.size() || kSpace.find(text[i + 1]) != std::string_view::npos;
        if ((c == '.' || c == '?' || c == '!') && atEnd) {
            if (auto sentence = trim(text.substr(start, i + 1 - start)); !sentence.empty())
                out.push_back(std::move(sentence));
            start = i + 1;
        }
    }
    if (auto rest = trim(text.substr(std::min(start, text.size()))); !rest.empty())
        out.push_back(std::move(rest));
    return out;
}

std::vector<std::string> contentWords(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto begin = text.find_first_not_of(kSpace, pos);
        if (begin == std::string_view::npos)
            break;
        const auto end = std::min(text.find_first_of(kSpace, begin), text.size());
        pos = end;
        const std::string_view raw = stripPunctuation(text.substr(begin, end - begin));
        if (raw.empty() || isPredicate(raw))
            continue;
        const std::string_view word = withoutParticle(raw);
        if (codePoints(word) < 2 || std::find(std::begin(kFillers), std::end(kFillers), word) != std::end(kFillers))
            continue;
        words.emplace_back(word);
    }
    return words;
}

bool isPleasantry(std::string_view sentence)
{
    return std::any_of(std::begin(kPleasantries), std::end(kPleasantries),
                       [&](std::string_view p) { return sentence.find(p) != std::string_view::npos; });
}

} // namespace localcloud::textparts
