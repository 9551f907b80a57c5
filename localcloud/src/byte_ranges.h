#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace localcloud {

// An inclusive span of a file's bytes.
struct ByteRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::uint64_t length() const { return last - first + 1; }
};

// What a Range header asks of a file of a known size. Like common web servers, only one
// range or a few ascending, non-overlapping ones are served; a header that is not a byte
// range asks for the whole file; anything else cannot be satisfied.
struct RangeRequest {
    enum class Kind { Whole, Ranges, Unsatisfiable };
    Kind kind = Kind::Whole;
    std::vector<ByteRange> ranges;   // for Kind::Ranges, ascending
};

constexpr std::size_t kMaxByteRanges = 8;

RangeRequest readRangeHeader(std::string_view header, std::uint64_t size);

} // namespace localcloud
