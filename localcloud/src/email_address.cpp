#include "email_address.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace localcloud {
namespace {

constexpr std::size_t kMaxAddressBytes = 254;
constexpr std::size_t kMaxLocalPartBytes = 64;
constexpr std::size_t kMaxLabelBytes = 63;
constexpr std::string_view kAtomSymbols = "!#$%&'*+-/=?^_`{|}~";

// Unicode letter cases and classes, whatever the process's own locale (C.UTF-8 ships with
// every Debian system, in libc-bin).
locale_t unicodeLocale()
{
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

// Takes one UTF-8 sequence off the front of `text`; nullopt (and nothing taken) when it is
// not a valid one.
std::optional<char32_t> takeCodePoint(std::string_view &text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t point = 0;
    if (lead < 0x80) {
        length = 1;
        point = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return std::nullopt;
        point = (point << 6) | (byte(i) & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return std::nullopt;
    text.remove_prefix(length);
    return point;
}

void appendUtf8(std::string &out, char32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// Characters that the locale counts as printable but that show nothing, or turn the text
// around them: no-break spaces, the soft hyphen, zero-width and direction marks.
bool isInvisible(char32_t point)
{
    constexpr std::pair<char32_t, char32_t> kRanges[] = {{0x00A0, 0x00A0}, {0x00AD, 0x00AD}, {0x2007, 0x2007},
                                                         {0x200B, 0x200F}, {0x202A, 0x202F}, {0x2060, 0x206F},
                                                         {0xFEFF, 0xFEFF}};
    return std::any_of(std::begin(kRanges), std::end(kRanges),
                       [point](const auto &range) { return point >= range.first && point <= range.second; });
}

bool isPrintableBeyondAscii(char32_t point)
{
    return point >= 0x80 && unicodeLocale() && ::iswgraph_l(static_cast<wint_t>(point), unicodeLocale())
        && !isInvisible(point);
}

bool isAsciiAlnum(char32_t point)
{
    return point < 0x80 && std::isalnum(static_cast<int>(point));
}

// Checks every code point of one atom or label; false for an empty one or one that is not UTF-8.
template <class Allowed>
bool consistsOf(std::string_view part, Allowed allowed)
{
    if (part.empty())
        return false;
    while (!part.empty()) {
        const auto point = takeCodePoint(part);
        if (!point || !allowed(*point))
            return false;
    }
    return true;
}

std::vector<std::string_view> splitAtDots(std::string_view text)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos)
            return parts;
        start = dot + 1;
    }
}

bool isLocalPart(std::string_view local)
{
    if (local.size() > kMaxLocalPartBytes)
        return false;
    const auto atomPoint = [](char32_t point) {
        return isAsciiAlnum(point) || (point < 0x80 && kAtomSymbols.find(static_cast<char>(point)) != std::string_view::npos)
            || isPrintableBeyondAscii(point);
    };
    const auto atoms = splitAtDots(local);
    return std::all_of(atoms.begin(), atoms.end(), [&](std::string_view atom) { return consistsOf(atom, atomPoint); });
}

bool isDomain(std::string_view domain)
{
    const auto labelPoint = [](char32_t point) { return isAsciiAlnum(point) || point == '-' || isPrintableBeyondAscii(point); };
    const auto labels = splitAtDots(domain);
    return labels.size() >= 2 && std::all_of(labels.begin(), labels.end(), [&](std::string_view label) {
               return label.size() <= kMaxLabelBytes && consistsOf(label, labelPoint) && label.front() != '-'
                   && label.back() != '-';
           });
}

} // namespace

std::string normaliseEmail(std::string_view email)
{
    while (!email.empty() && std::isspace(static_cast<unsigned char>(email.front())))
        email.remove_prefix(1);
    while (!email.empty() && std::isspace(static_cast<unsigned char>(email.back())))
        email.remove_suffix(1);
    std::string out;
    out.reserve(email.size());
    while (!email.empty()) {
        const auto point = takeCodePoint(email);
        if (!point) {   // left as it is: no valid address holds it
            out += email.front();
            email.remove_prefix(1);
        } else if (*point < 0x80) {
            out += static_cast<char>(std::tolower(static_cast<int>(*point)));
        } else {
            appendUtf8(out, unicodeLocale() ? static_cast<char32_t>(::towlower_l(static_cast<wint_t>(*point), unicodeLocale()))
                                            : *point);
        }
    }
    return out;
}

bool isValidEmail(std::string_view email)
{
    const std::size_t at = email.find('@');
    if (email.size() > kMaxAddressBytes || at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos)
        return false;
    return isLocalPart(email.substr(0, at)) && isDomain(email.substr(at + 1));
}

} // namespace localcloud
