#pragma once

#include <stdexcept>
#include <string>

#include <QByteArray>

#include "engine/export.h"
#include "engine/value.h"

namespace engine {

// A message that does not follow the standard encoding (truncated, unknown tag, bad UTF-8 size, ...).
class ENGINE_EXPORT DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The error triple of a failed method call, as it travels in an error envelope.
struct ENGINE_EXPORT MethodError {
    std::string code;
    std::string message;
    Value details;
};

struct MethodCall {
    std::string method;
    Value arguments;
};

// The standard method-call encoding shared by the host and the application library:
// little-endian, tagged values, sizes as 1/3/5 bytes, typed lists aligned to their element size.
namespace standard_codec {

ENGINE_EXPORT QByteArray encodeValue(const Value &value);
ENGINE_EXPORT Value decodeValue(const QByteArray &message); // throws DecodeError; the whole message must be used

ENGINE_EXPORT QByteArray encodeMethodCall(const MethodCall &call);
ENGINE_EXPORT MethodCall decodeMethodCall(const QByteArray &message); // throws DecodeError

ENGINE_EXPORT QByteArray encodeSuccessEnvelope(const Value &result);
ENGINE_EXPORT QByteArray encodeErrorEnvelope(const MethodError &error);

// A decoded reply: either a value or an error. An empty reply means "not implemented" and is
// handled by the caller before decoding.
struct Envelope {
    bool success = true;
    Value result;
    MethodError error;
};
ENGINE_EXPORT Envelope decodeEnvelope(const QByteArray &message); // throws DecodeError

} // namespace standard_codec
} // namespace engine
