#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <string>

#include "app_host.h"
#include "engine/binary_messenger.h"
#include "engine/method_channel.h"

// The host's keychain and application-support channels, in memory, connected to the app end
// that app_host hands out. Each channel can be told to answer normally, with null, or with an
// error envelope.
class FakeHost {
public:
    enum class Answer { Normal, Null, Error };

    std::map<std::string, std::string> keychain;
    Answer keychainRead = Answer::Normal;
    Answer keychainWrite = Answer::Normal;
    Answer keychainDelete = Answer::Normal;
    int keychainWrites = 0;

    // The folder answered by "applicationSupportDirectory"; Null answers null.
    QString supportFolder;
    Answer supportAnswer = Answer::Normal;

    FakeHost()
    {
        engine::BinaryMessenger::connect(hostEnd_, appEnd_);
        app_host::install(&appEnd_, nullptr);
        engine::MethodChannel(&hostEnd_, QStringLiteral("corvanta.ai/keychain"))
            .setMethodCallHandler([this](const engine::MethodCall &call, const engine::MethodResult &result) {
                handleKeychain(call, result);
            });
        engine::MethodChannel(&hostEnd_, QStringLiteral("corvanta.ai/app_storage"))
            .setMethodCallHandler([this](const engine::MethodCall &call, const engine::MethodResult &result) {
                if (call.method != "applicationSupportDirectory")
                    return result.notImplemented();
                if (supportAnswer == Answer::Error)
                    return result.error("unavailable", "no folder");
                if (supportAnswer == Answer::Null)
                    return result.success();
                result.success(engine::Value(supportFolder.toStdString()));
            });
    }

    ~FakeHost() { app_host::install(nullptr, nullptr); }

    FakeHost(const FakeHost &) = delete;
    FakeHost &operator=(const FakeHost &) = delete;

    std::optional<std::string> storedSession() const
    {
        auto it = keychain.find("supabase_session_json");
        return it == keychain.end() ? std::nullopt : std::optional(it->second);
    }

private:
    static std::string text(const engine::Value &arguments, const char *key)
    {
        const engine::Value *value = arguments.find(key);
        return value && value->asString() ? *value->asString() : std::string();
    }

    void handleKeychain(const engine::MethodCall &call, const engine::MethodResult &result)
    {
        const std::string key = text(call.arguments, "key");
        Answer mode = Answer::Normal;
        if (call.method == "read")
            mode = keychainRead;
        else if (call.method == "write")
            mode = keychainWrite;
        else if (call.method == "delete")
            mode = keychainDelete;
        else
            return result.notImplemented();
        if (call.method == "write")
            ++keychainWrites;
        if (mode == Answer::Error)
            return result.error("keychain_error", "refused");
        if (mode == Answer::Null)
            return result.success();
        if (call.method == "read") {
            auto it = keychain.find(key);
            return it == keychain.end() ? result.success() : result.success(engine::Value(it->second));
        }
        if (call.method == "write") {
            keychain[key] = text(call.arguments, "value");
            return result.success(engine::Value(true));
        }
        keychain.erase(key);
        result.success(engine::Value(true));
    }

    engine::BinaryMessenger hostEnd_;
    engine::BinaryMessenger appEnd_;
};
