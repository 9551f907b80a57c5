#include "clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace localcloud {

std::int64_t nowMillis()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t nowSeconds()
{
    return nowMillis() / 1000;
}

std::string isoFromMillis(std::int64_t millis)
{
    std::int64_t secs = millis / 1000;
    std::int64_t ms = millis % 1000;
    if (ms < 0) {
        ms += 1000;
        --secs;
    }
    const std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

std::string isoNow()
{
    return isoFromMillis(nowMillis());
}

std::optional<std::int64_t> millisFromIso(const std::string &text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, consumed = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute,
                    &second, &consumed) != 6
        || consumed != 19)
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    std::size_t pos = 19;
    std::int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (digits < 3)
                fraction = fraction * 10 + (text[pos] - '0');
            ++digits;
            ++pos;
        }
        if (digits == 0)
            return std::nullopt;
        for (int d = digits; d < 3; ++d)
            fraction *= 10;
    }
    std::int64_t offsetSeconds = 0;
    if (pos < text.size()) {
        const std::string zone = text.substr(pos);
        int oh = 0, om = 0;
        if (zone == "Z" || zone == "z") {
        } else if ((zone[0] == '+' || zone[0] == '-') && zone.size() == 6
                   && std::sscanf(zone.c_str() + 1, "%2d:%2d", &oh, &om) == 2) {
            offsetSeconds = (oh * 3600 + om * 60) * (zone[0] == '+' ? 1 : -1);
        } else {
            return std::nullopt;
        }
    }
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    const std::int64_t secs = static_cast<std::int64_t>(timegm(&tm)) - offsetSeconds;
    return secs * 1000 + fraction;
}

} // namespace localcloud
