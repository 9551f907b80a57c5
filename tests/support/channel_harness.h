#pragma once

#include <optional>
#include <string>

#include <QTest>

#include "engine/binary_messenger.h"
#include "engine/method_channel.h"

namespace engine {
// Lets QCOMPARE print values it finds unequal.
inline std::string describe(const Value &value)
{
    if (value.isNull())
        return "null";
    if (const bool *b = value.asBool())
        return *b ? "true" : "false";
    if (const std::int64_t *i = value.asInt())
        return std::to_string(*i);
    if (const double *d = value.asDouble())
        return std::to_string(*d);
    if (const std::string *s = value.asString())
        return "\"" + s->substr(0, 200) + "\"";
    if (const Bytes *b = value.asBytes())
        return "bytes[" + std::to_string(b->size()) + "]";
    std::string text;
    if (const ValueList *list = value.asList()) {
        for (const Value &item : *list)
            text += (text.empty() ? "" : ", ") + describe(item);
        return "[" + text + "]";
    }
    if (const ValueMap *map = value.asMap()) {
        for (const auto &[key, item] : *map)
            text += (text.empty() ? "" : ", ") + describe(key) + ": " + describe(item);
        return "{" + text + "}";
    }
    return "(typed list)";
}

inline char *toString(const Value &value)
{
    return qstrdup(describe(value).c_str());
}
} // namespace engine

Q_DECLARE_METATYPE(engine::Value)

// Both ends of the channel link: handlers go on host, calls are made from app.
struct ChannelHarness {
    engine::BinaryMessenger host;
    engine::BinaryMessenger app;
    ChannelHarness() { engine::BinaryMessenger::connect(host, app); }
};

// The reply to one call, or nullopt when none came within the limit.
inline std::optional<engine::MethodReply> callAndWait(const engine::MethodChannel &channel, const std::string &method,
                                                      const engine::Value &args = {}, int limitMs = 5000)
{
    std::optional<engine::MethodReply> reply;
    channel.invokeMethod(method, args, [&reply](const engine::MethodReply &r) { reply = r; });
    (void)QTest::qWaitFor([&] { return reply.has_value(); }, limitMs);
    return reply;
}

inline std::optional<engine::MethodReply> callAndWait(engine::BinaryMessenger *from, const QString &channel,
                                                      const std::string &method, const engine::Value &args = {},
                                                      int limitMs = 5000)
{
    return callAndWait(engine::MethodChannel(from, channel), method, args, limitMs);
}

inline const char *replyKindName(engine::MethodReply::Kind kind)
{
    switch (kind) {
    case engine::MethodReply::Kind::Success: return "success";
    case engine::MethodReply::Kind::Error: return "error";
    case engine::MethodReply::Kind::NotImplemented: return "not implemented";
    }
    return "?";
}
