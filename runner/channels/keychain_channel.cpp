#include <QPointer>

#include "channel_args.h"
#include "channel_names.h"
#include "engine/method_channel.h"
#include "keychain_bridge.h"

using engine::MethodCall;
using engine::MethodResult;
using engine::Value;

namespace {

void keychainChannelHandler(const QPointer<KeychainBridge> &weakBridge, const MethodCall &call,
                            const MethodResult &result)
{
    KeychainBridge *bridge = weakBridge.data();
    if (!bridge)
        return;
    const bool isRead = call.method == "read";
    const bool isWrite = call.method == "write";
    const bool isDelete = call.method == "delete";
    if (!isRead && !isWrite && !isDelete) {
        result.notImplemented();
        return;
    }
    const engine::ValueMap *args = channel_args::textKeyedMap(call.arguments);
    const std::string *key = args ? channel_args::text(*args, "key") : nullptr;
    if (isWrite) {
        const std::string *value = args ? channel_args::text(*args, "value") : nullptr;
        if (!key || !value) {
            result.error("bad_args", "key+value required");
            return;
        }
        bridge->write(*key, *value, [result](bool ok) { result.success(ok); });
        return;
    }
    if (!key) {
        result.error("bad_args", "key required");
        return;
    }
    if (isRead) {
        bridge->read(*key, [result](std::optional<std::string> text) {
            result.success(text ? Value(std::move(*text)) : Value());
        });
    } else {
        bridge->remove(*key, [result](bool ok) { result.success(ok); });
    }
}

} // namespace

void KeychainBridge::registerWith(engine::BinaryMessenger *messenger, KeychainBridge *bridge)
{
    engine::MethodChannel(messenger, channel_names::keychain)
        .setMethodCallHandler([weakBridge = QPointer<KeychainBridge>(bridge)](const MethodCall &call,
                                                                              const MethodResult &result) {
            keychainChannelHandler(weakBridge, call, result);
        });
}
