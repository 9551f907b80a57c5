#pragma once

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

#include "cloud/models/json_reading.h"
#include "supabase/json.h"

// What every cloud repository call shares: the session guard that runs first, the raw calls,
// and how a reply is judged. Keeping these in one place is what makes every operation treat
// the server's "no" the same way.
namespace cloud_call {

// The edge function that carries the recording, note and share-link actions.
inline const QString kUploadFunction = QStringLiteral("cloud-recording-upload");

// Awaits the session guard. Its answer is not examined: without a session the call still
// goes out with the public key alone and the server's answer decides. A failed refresh is
// raised to the caller.
QCoro::Task<> guardSession();

// The edge function `name` as a JSON POST (no body at all when `body` is null); the decoded
// reply. A status outside 200..299 raises supabase::FunctionException, no answer
// supabase::NetworkException, both unchanged. No guard: callers that catch failures must
// let the guard's own failure through, so they run it themselves.
QCoro::Task<supabase::Json> invokeFunction(QString name, supabase::Json body);

// guardSession, then invokeFunction.
QCoro::Task<supabase::Json> guardedFunction(QString name, supabase::Json body);

// guardSession, then the database function `name` without parameters; the decoded reply.
QCoro::Task<supabase::Json> guardedRpc(QString name);

// A success is a JSON object whose "success" is the boolean true: the text "true" or the
// number 1 are not.
bool isSuccess(const supabase::Json &reply);

// The reply's "data" when the reply is an object and "data" one too.
std::optional<supabase::Json> payload(const supabase::Json &reply);

// The records under the successful reply's data[`key`]: every object member read with
// T::fromJson, those without an id left out. Empty for a refusal or any other shape.
template <typename T>
QList<T> recordsFrom(const supabase::Json &reply, const char *key)
{
    QList<T> records;
    if (!isSuccess(reply))
        return records;
    const supabase::Json data = payload(reply).value_or(supabase::Json());
    const supabase::Json &elements = jsonField(data, key);
    if (!elements.is_array())
        return records;
    for (const supabase::Json &element : elements) {
        if (!element.is_object())
            continue;
        T record = T::fromJson(element);
        if (!record.id.isEmpty())
            records.append(std::move(record));
    }
    return records;
}

// The member `key` of the map as text; empty when the map lacks it, it is null, or `map` is
// not an object.
QString textOrEmpty(const supabase::Json &map, const char *key);

// The reply's "message" as text when present and not empty, else `fallback`.
QString messageOr(const supabase::Json &reply, const QString &fallback);

// For change operations that got no usable answer: throws AppException with
// messageOr(reply, fallback).
[[noreturn]] void raiseRefusal(const supabase::Json &reply, const QString &fallback);

// For change operations: returns when the reply is a success, else raiseRefusal.
void requireSuccess(const supabase::Json &reply, const QString &fallback);

} // namespace cloud_call
