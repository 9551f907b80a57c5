#pragma once

// How every cloud record reads decoded JSON. Replies come from several services whose
// values are often missing, null or of another type than expected; these functions turn
// any of that into a defined value so that no reader ever throws on bad input.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

#include "supabase/json.h"

// The value's text form: integers as digits ("2"), floating-point numbers in their
// shortest round-trip form that keeps a fraction ("2.5", "1.0", "1e+21"), booleans
// "true"/"false", text as is, null "null", lists "[a, b]" and maps "{k: v}".
QString jsonText(const supabase::Json &value);

// The value when it is a JSON object, else nothing (null included).
std::optional<supabase::Json> asJsonMap(const supabase::Json &value);

// An integer stays; a floating-point number is truncated toward zero (saturating at the
// 64-bit range); anything else is read as the decimal integer its text form spells, 0
// when that does not parse (null included).
qint64 asInt(const supabase::Json &value);

// As asInt, with the fallback where asInt would answer 0 for unparseable text.
qint64 asIntOr(const supabase::Json &value, qint64 fallback);

// An ISO-8601 date and time taken from the value's text form. Null and text that does
// not parse give nothing. The parsed zone is kept: "Z" gives UTC, "+09:00" that offset,
// no zone the local time.
std::optional<QDateTime> parseDate(const supabase::Json &value);
std::optional<QDateTime> parseIsoDateTime(const QString &text);

// The member `key` of `map`, or a null value when `map` is not an object or lacks it.
const supabase::Json &jsonField(const supabase::Json &map, const char *key);

// The member's text form, or nothing when it is missing or null. Empty text stays empty.
std::optional<QString> textValue(const supabase::Json &map, const char *key);

// textValue, with `fallback` when the member is missing or null.
QString textOr(const supabase::Json &map, const char *key, const QString &fallback);

// True only for the JSON boolean true: the text "true" and the number 1 are false.
bool flag(const supabase::Json &map, const char *key);

// The text form of each element of an array (null as empty text), keeping only elements
// that are not blank, untrimmed and in order; any other value gives an empty list.
QStringList textList(const supabase::Json &value);

// Local time of a parsed date, for the records that show dates as the user's clock reads.
std::optional<QDateTime> toLocal(const std::optional<QDateTime> &value);
