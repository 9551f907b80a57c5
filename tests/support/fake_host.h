#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTest>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/app_host.h"
#include "engine/binary_messenger.h"
#include "engine/method_channel.h"

// The host, in memory, connected to the app end that app_host hands out: the keychain and
// application-support channels, and a browser sign-in whose "startAuthSession" calls wait
// until the test answers them. Each channel can be told to answer normally, with null, or
// with an error envelope; handlers can be replaced through hostChannel().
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

    // Browser sign-in: the calls received, and the answers still owed (oldest first).
    std::vector<engine::MethodCall> sessionCalls;
    std::vector<engine::MethodResult> pendingSessions;
    // "cancelAuthSession": answered null after ending every waiting session with the error
    // "cancelled", as the host does; a host without the method answers not implemented.
    bool knowsCancel = true;
    int cancelCalls = 0;

    FakeHost()
    {
        engine::BinaryMessenger::connect(hostEnd_, appEnd_);
        app_host::install(&appEnd_, nullptr);
        hostChannel(QStringLiteral("corvanta.ai/keychain"))
            .setMethodCallHandler([this](const engine::MethodCall &call, const engine::MethodResult &result) {
                handleKeychain(call, result);
            });
        hostChannel(QStringLiteral("corvanta.ai/app_storage"))
            .setMethodCallHandler([this](const engine::MethodCall &call, const engine::MethodResult &result) {
                ++calls_;
                if (call.method != "applicationSupportDirectory")
                    return result.notImplemented();
                if (supportAnswer == Answer::Error)
                    return result.error("unavailable", "no folder");
                if (supportAnswer == Answer::Null)
                    return result.success();
                result.success(engine::Value(supportFolder.toStdString()));
            });
        // No URL is ever queued here; answering keeps the sign-in page's first call from
        // waiting past the test's end.
        hostChannel(QStringLiteral("corvanta.ai/auth_callback"))
            .setMethodCallHandler([this](const engine::MethodCall &call, const engine::MethodResult &result) {
                ++calls_;
                if (call.method != "takePendingAuthCallbackUrls")
                    return result.notImplemented();
                result.success(engine::ValueList{});
            });
        hostChannel(QStringLiteral("corvanta.ai/auth_session"))
            .setMethodCallHandler([this](const engine::MethodCall &call, const engine::MethodResult &result) {
                handleAuthSession(call, result);
            });
    }

    ~FakeHost() { app_host::install(nullptr, nullptr); }

    FakeHost(const FakeHost &) = delete;
    FakeHost &operator=(const FakeHost &) = delete;

    // The host's end of a channel, to answer or call the app.
    engine::MethodChannel hostChannel(const QString &name) { return engine::MethodChannel(&hostEnd_, name); }

    // Lets the application's calls to the host that are under way finish: returns once no call
    // has arrived for a moment (at most a few seconds). Tests whose views talk to the host on
    // their own call it before they end, so that no call is left waiting at exit.
    void settle()
    {
        QElapsedTimer waited;
        waited.start();
        int seen = -1;
        while (seen != calls_ && waited.elapsed() < 5000) {
            seen = calls_;
            QTest::qWait(300);
        }
    }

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
        ++calls_;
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

    void handleAuthSession(const engine::MethodCall &call, const engine::MethodResult &result)
    {
        ++calls_;
        if (call.method == "startAuthSession") {
            sessionCalls.push_back(call);
            pendingSessions.push_back(result);
            return;
        }
        if (call.method == "cancelAuthSession" && knowsCancel) {
            ++cancelCalls;
            for (const engine::MethodResult &pending : pendingSessions)
                pending.error("cancelled", "the application stopped waiting");
            pendingSessions.clear();
            return result.success();
        }
        result.notImplemented();
    }

    engine::BinaryMessenger hostEnd_;
    engine::BinaryMessenger appEnd_;
    int calls_ = 0;
};
