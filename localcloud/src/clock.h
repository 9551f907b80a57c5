#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace localcloud {

// Seconds and milliseconds since the epoch, UTC.
std::int64_t nowSeconds();
std::int64_t nowMillis();

// "2024-05-01T10:00:00.123Z": the form every timestamp takes on the wire.
std::string isoFromMillis(std::int64_t millis);
std::string isoNow();

// Reads "YYYY-MM-DDTHH:MM:SS[.fff][Z|+HH:MM]"; nullopt when it does not parse.
std::optional<std::int64_t> millisFromIso(const std::string &text);

} // namespace localcloud
