#pragma once

#include <QByteArray>

#include <QCoro/QCoroTask>

#include "supabase/json.h"

namespace supabase::detail {

// Bodies of this size and more are decoded on a worker thread: an answer of megabytes (a long
// meeting's AI result, a list of recordings with very long names) takes a tenth of a second
// and more to parse, which would hold the calling thread, the window's, on every refresh.
// Smaller bodies are decoded at once, where a trip to another thread would cost more than it
// saves.
constexpr qsizetype decodeAsideBytes = 256 * 1024;

// parseJson (wire.h), aside when the body is large: discarded when it is not JSON.
QCoro::Task<Json> parseJsonAside(QByteArray body);

// decodeBody (wire.h), aside when the body is large: null, the JSON, or the text.
QCoro::Task<Json> decodeBodyAside(QByteArray body);

} // namespace supabase::detail
