#include "byte_ranges.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace localcloud {
namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::optional<std::uint64_t> number(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

enum class RangeItem { Range, OutOfFile, Malformed };

// One "first-last", "first-" or "-suffix" against the size.
RangeItem readRangeItem(std::string_view item, std::uint64_t size, ByteRange &range)
{
    const auto dash = item.find('-');
    if (dash == std::string_view::npos)
        return RangeItem::Malformed;
    const std::string_view firstText = item.substr(0, dash), lastText = item.substr(dash + 1);
    if (firstText.empty()) {
        const auto suffix = number(lastText);
        if (!suffix)
            return RangeItem::Malformed;
        if (*suffix == 0 || size == 0)
            return RangeItem::OutOfFile;
        range = {size - std::min(*suffix, size), size - 1};
        return RangeItem::Range;
    }
    const auto first = number(firstText);
    const auto last = lastText.empty() ? std::optional<std::uint64_t>(UINT64_MAX) : number(lastText);
    if (!first || !last || *last < *first)
        return RangeItem::Malformed;
    if (*first >= size)
        return RangeItem::OutOfFile;
    range = {*first, std::min(*last, size - 1)};
    return RangeItem::Range;
}

} // namespace

RangeRequest readRangeHeader(std::string_view header, std::uint64_t size)
{
    RangeRequest request;
    header = trimmed(header);
    constexpr std::string_view unit = "bytes=";
    if (header.size() <= unit.size() || header.substr(0, unit.size()) != unit)
        return request;
    header.remove_prefix(unit.size());

    std::vector<ByteRange> ranges;
    std::size_t items = 0;
    while (true) {
        const auto comma = header.find(',');
        const std::string_view item = trimmed(header.substr(0, comma));
        if (++items > kMaxByteRanges) {
            request.kind = RangeRequest::Kind::Unsatisfiable;
            return request;
        }
        ByteRange range;
        switch (readRangeItem(item, size, range)) {
        case RangeItem::Malformed:
            return request;
        case RangeItem::OutOfFile:
            break;
        case RangeItem::Range:
            ranges.push_back(range);
            break;
        }
        if (comma == std::string_view::npos)
            break;
        header.remove_prefix(comma + 1);
    }

    std::sort(ranges.begin(), ranges.end(), [](const ByteRange &a, const ByteRange &b) { return a.first < b.first; });
    for (std::size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[i].first <= ranges[i - 1].last) {
            request.kind = RangeRequest::Kind::Unsatisfiable;
            return request;
        }
    }
    request.kind = ranges.empty() ? RangeRequest::Kind::Unsatisfiable : RangeRequest::Kind::Ranges;
    request.ranges = std::move(ranges);
    return request;
}

} // namespace localcloud
