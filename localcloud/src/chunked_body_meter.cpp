#include "chunked_body_meter.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace localcloud {
namespace {

// A chunk's size line with its extensions, or the line after its data; the app sends a few bytes.
constexpr std::size_t kMaxFramingLineBytes = 4096;

} // namespace

ChunkedBodyMeter::ChunkedBodyMeter(std::size_t dataLimit) : dataLimit_(dataLimit)
{
}

ChunkedBodyMeter::Verdict ChunkedBodyMeter::take(std::string_view bytes)
{
    while (!bytes.empty() && verdict_ == Verdict::Reading) {
        if (part_ == Part::Ended)
            return verdict_ = Verdict::Malformed;   // the library reads on where the body has ended
        if (part_ == Part::Data) {
            const std::size_t count = std::min(chunkLeft_, bytes.size());
            chunkLeft_ -= count;
            bytes.remove_prefix(count);
            if (chunkLeft_ == 0)
                part_ = Part::AfterData;
            continue;
        }
        const std::size_t feed = bytes.find('\n');
        const std::size_t count = feed == std::string_view::npos ? bytes.size() : feed + 1;
        if (line_.size() + count > kMaxFramingLineBytes)
            return verdict_ = Verdict::Malformed;
        line_.append(bytes.substr(0, count));
        bytes.remove_prefix(count);
        if (feed != std::string_view::npos)
            verdict_ = endLine();
    }
    return verdict_;
}

ChunkedBodyMeter::Verdict ChunkedBodyMeter::endLine()
{
    const std::string line = std::move(line_);
    line_.clear();
    switch (part_) {
    case Part::SizeLine: {
        char *end = nullptr;
        const unsigned long size = std::strtoul(line.c_str(), &end, 16);
        if (end == line.c_str() || size == ULONG_MAX)
            return Verdict::Malformed;
        if (size > dataLimit_ - dataSeen_)
            return Verdict::TooLarge;
        dataSeen_ += size;
        chunkLeft_ = size;
        part_ = size == 0 ? Part::LastLine : Part::Data;
        return Verdict::Reading;
    }
    case Part::AfterData:
        part_ = Part::SizeLine;
        return Verdict::Reading;
    case Part::LastLine:
        // The library takes no trailer fields: the blank line ends the body.
        if (line != "\r\n" && line != "\n")
            return Verdict::Malformed;
        part_ = Part::Ended;
        return Verdict::Reading;
    case Part::Data:
    case Part::Ended:
        break;
    }
    return Verdict::Malformed;
}

} // namespace localcloud
