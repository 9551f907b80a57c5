#include "json_reading.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace {

using supabase::Json;

constexpr qint64 kIntMax = std::numeric_limits<qint64>::max();
constexpr qint64 kIntMin = std::numeric_limits<qint64>::min();

// Shortest digits that read back as the same double, placed the way a decimal reader
// expects: plain notation from 1e-6 up to below 1e21, exponent notation outside, and an
// integral value keeps ".0" so that 1.0 never reads as the integer 1.
std::string doubleText(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0)
        return std::signbit(value) ? "-0.0" : "0.0";

    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const auto ePos = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, ePos)) {
        if (c != '.')
            digits += c;
    }
    const int exponent = std::stoi(scientific.substr(ePos + 1));
    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1; // value = 0.digits * 10^n

    std::string out = std::signbit(value) ? "-" : "";
    if (k <= n && n <= 21) {
        out += digits + std::string(static_cast<size_t>(n - k), '0') + ".0";
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<size_t>(n)) + "." + digits.substr(static_cast<size_t>(n));
    } else if (-6 < n && n <= 0) {
        out += "0." + std::string(static_cast<size_t>(-n), '0') + digits;
    } else {
        out += digits.substr(0, 1);
        if (k > 1)
            out += "." + digits.substr(1);
        const int shown = n - 1;
        out += shown < 0 ? "e-" : "e+";
        out += std::to_string(shown < 0 ? -shown : shown);
    }
    return out;
}

qint64 truncateDouble(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exact as a double; anything at or beyond it saturates.
    if (value >= 9223372036854775808.0)
        return kIntMax;
    if (value < -9223372036854775808.0)
        return kIntMin;
    return static_cast<qint64>(value);
}

std::optional<qint64> parseDecimal(const QString &text)
{
    const std::string s = text.trimmed().toStdString();
    if (s.empty())
        return std::nullopt;
    const char *first = s.data();
    const char *last = s.data() + s.size();
    if (*first == '+') {
        ++first;
        // "+-5" must not parse
        if (first == last || *first == '-')
            return std::nullopt;
    }
    qint64 out = 0;
    const auto result = std::from_chars(first, last, out, 10);
    if (result.ec != std::errc() || result.ptr != last)
        return std::nullopt;
    return out;
}

std::optional<qint64> integerOf(const Json &value)
{
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(kIntMax) ? kIntMax : static_cast<qint64>(u);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float())
        return truncateDouble(value.get<double>());
    return std::nullopt;
}

} // namespace

QString jsonText(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return QStringLiteral("null");
    case Json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::number_integer:
        return QString::number(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return QString::number(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return QString::fromStdString(doubleText(value.get<double>()));
    case Json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string &>());
    case Json::value_t::array: {
        QStringList parts;
        for (const auto &element : value)
            parts << jsonText(element);
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }
    case Json::value_t::object: {
        QStringList parts;
        for (const auto &[key, element] : value.items())
            parts << QString::fromStdString(key) + QStringLiteral(": ") + jsonText(element);
        return u'{' + parts.join(QStringLiteral(", ")) + u'}';
    }
    case Json::value_t::binary: {
        QStringList parts;
        for (auto byte : value.get_binary())
            parts << QString::number(byte);
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }
    }
    return QStringLiteral("null");
}

std::optional<Json> asJsonMap(const Json &value)
{
    if (value.is_object())
        return value;
    return std::nullopt;
}

qint64 asInt(const Json &value)
{
    return asIntOr(value, 0);
}

qint64 asIntOr(const Json &value, qint64 fallback)
{
    if (auto number = integerOf(value))
        return *number;
    if (value.is_null())
        return fallback;
    return parseDecimal(jsonText(value)).value_or(fallback);
}

std::optional<QDateTime> parseIsoDateTime(const QString &text)
{
    // Extended ("2025-03-01T09:00:00.123+09:00") and basic ("20250301T090000Z") forms; a
    // space may stand for "T"; seconds, minutes and the whole time are optional.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4}|[+-]\d{6})-?(\d\d)-?(\d\d))"
        R"((?:[Tt ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"( ?(?:([zZ])|([+-])(\d\d)(?::?(\d\d))?)?)?\z)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;

    int year = match.captured(1).toInt();
    // ISO year 0 is 1 BC, which this calendar numbers -1.
    if (year <= 0)
        --year;
    const QDate date(year, match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;

    const auto number = [&match](int group) {
        return match.capturedLength(group) ? match.captured(group).toInt() : 0;
    };
    int msec = 0;
    if (match.capturedLength(7)) {
        // Finer digits than milliseconds are dropped, never rounded into the next second.
        const QString fraction = match.captured(7).left(3).leftJustified(3, u'0');
        msec = fraction.toInt();
    }
    const QTime time(number(4), number(5), number(6), msec);
    if (!time.isValid())
        return std::nullopt;

    QDateTime result;
    if (match.capturedLength(8)) {
        result = QDateTime(date, time, Qt::UTC);
    } else if (match.capturedLength(9)) {
        const int hours = number(10);
        const int minutes = number(11);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        const int sign = match.captured(9) == u'-' ? -1 : 1;
        result = QDateTime(date, time, Qt::OffsetFromUTC, sign * (hours * 3600 + minutes * 60));
    } else {
        result = QDateTime(date, time, Qt::LocalTime);
    }
    if (!result.isValid())
        return std::nullopt;
    return result;
}

std::optional<QDateTime> parseDate(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return parseIsoDateTime(jsonText(value));
}

const Json &jsonField(const Json &map, const char *key)
{
    static const Json null;
    if (!map.is_object())
        return null;
    const auto it = map.find(key);
    return it == map.end() ? null : *it;
}

std::optional<QString> textValue(const Json &map, const char *key)
{
    const Json &value = jsonField(map, key);
    if (value.is_null())
        return std::nullopt;
    return jsonText(value);
}

QString textOr(const Json &map, const char *key, const QString &fallback)
{
    return textValue(map, key).value_or(fallback);
}

bool flag(const Json &map, const char *key)
{
    const Json &value = jsonField(map, key);
    return value.is_boolean() && value.get<bool>();
}

QStringList textList(const Json &value)
{
    QStringList out;
    if (!value.is_array())
        return out;
    for (const auto &element : value) {
        const QString text = element.is_null() ? QString() : jsonText(element);
        if (!text.trimmed().isEmpty())
            out << text;
    }
    return out;
}

std::optional<QDateTime> toLocal(const std::optional<QDateTime> &value)
{
    if (!value)
        return std::nullopt;
    return value->toLocalTime();
}
