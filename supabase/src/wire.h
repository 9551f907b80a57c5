#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "supabase/json.h"

namespace supabase::detail {

// Query parameters in the order they go on the wire.
using QueryItems = std::vector<std::pair<QString, QString>>;

// "k=v&k2=v2" with every byte outside the unreserved set percent-encoded, so that values
// holding '+', '&', '=' or '#' reach the server unchanged.
QString encodeQuery(const QueryItems &items);

// Splits "k=v&k2=v2" and decodes both sides as a form does ('+' is a space), as the auth
// service writes its redirect parameters.
QueryItems decodeForm(const QString &encoded);

// Percent-encodes each segment of an object path, keeping the '/' between segments.
QString encodePath(const QString &path);

// Deepest nesting accepted from the network. nlohmann copies, compares and writes values
// recursively, so a hostile answer nested a hundred thousand levels deep would overflow the
// stack; no real answer comes near this.
constexpr int maxJsonDepth = 512;

// Parses JSON text; a discarded value (is_discarded()) when it is not JSON or nests deeper
// than maxJsonDepth. Never throws.
Json parseJson(const QByteArray &text);

// An answer body as JSON: null when empty, the parsed value when it is JSON, else the text
// (invalid UTF-8 replaced) as a JSON string. Never throws.
Json decodeBody(const QByteArray &body);

// Text form of a JSON value for messages: strings as they are, null as empty, others dumped.
std::string textOf(const Json &value);

// The first of keys whose value is present and not null, as text.
std::optional<std::string> firstText(const Json &object, std::initializer_list<const char *> keys);

// A JSON number, or a string holding a decimal integer, as an integer; anything else
// (including values that do not fit) gives none.
std::optional<std::int64_t> integerOf(const Json &value);

QByteArray jsonBytes(const Json &value);

} // namespace supabase::detail
