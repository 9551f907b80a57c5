#include "wire.h"

#include <QUrl>

#include <cmath>
#include <limits>

namespace supabase::detail {

QString encodeQuery(const QueryItems &items)
{
    QByteArray out;
    for (const auto &[key, value] : items) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return QString::fromLatin1(out);
}

QueryItems decodeForm(const QString &encoded)
{
    QueryItems items;
    const auto decode = [](QString text) {
        return QUrl::fromPercentEncoding(text.replace(u'+', u' ').toUtf8());
    };
    for (const QString &pair : encoded.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        if (equals < 0)
            items.emplace_back(decode(pair), QString());
        else
            items.emplace_back(decode(pair.left(equals)), decode(pair.mid(equals + 1)));
    }
    return items;
}

QString encodePath(const QString &path)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

namespace {

bool nestsTooDeep(const QByteArray &text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxJsonDepth)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

Json parseJson(const QByteArray &text)
{
    if (nestsTooDeep(text))
        return Json(Json::value_t::discarded);
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

Json decodeBody(const QByteArray &body)
{
    if (body.trimmed().isEmpty())
        return nullptr;
    Json parsed = parseJson(body);
    if (!parsed.is_discarded())
        return parsed;
    return QString::fromUtf8(body).toStdString();
}

std::string textOf(const Json &value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return {};
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::string> firstText(const Json &object, std::initializer_list<const char *> keys)
{
    if (!object.is_object())
        return std::nullopt;
    for (const char *key : keys) {
        auto it = object.find(key);
        if (it != object.end() && !it->is_null())
            return textOf(*it);
    }
    return std::nullopt;
}

std::optional<std::int64_t> integerOf(const Json &value)
{
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(n);
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // 2^63 is exactly representable; anything at or beyond it would overflow the cast.
        if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
            return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    if (value.is_string()) {
        bool ok = false;
        const qlonglong n = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

QByteArray jsonBytes(const Json &value)
{
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace supabase::detail
