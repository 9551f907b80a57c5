#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace localcloud {

// Follows a chunked request body through its framing as the server reads it, so that a body
// beyond its route's limit is refused as soon as a chunk's size says so, before its data is
// read, rather than once the whole body has arrived. It reads the framing as the server library
// does (chunk sizes as strtoul reads them, any text after the data, no trailers); where the two
// could still disagree the meter calls the body malformed, so that it never lets through more
// than the limit allows.
class ChunkedBodyMeter {
public:
    enum class Verdict { Reading, TooLarge, Malformed };

    explicit ChunkedBodyMeter(std::size_t dataLimit);

    // Takes the next bytes of the body as they are handed to the library. Once it answers
    // TooLarge or Malformed the body is refused and nothing more is taken.
    Verdict take(std::string_view bytes);

private:
    enum class Part { SizeLine, Data, AfterData, LastLine, Ended };

    Verdict endLine();

    std::size_t dataLimit_;
    std::size_t dataSeen_ = 0;
    std::size_t chunkLeft_ = 0;
    Part part_ = Part::SizeLine;
    std::string line_;   // the framing line being read, up to its line feed
    Verdict verdict_ = Verdict::Reading;
};

} // namespace localcloud
