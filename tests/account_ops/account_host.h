#pragma once

#include <QObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app_delegate.h"
#include "app_host.h"
#include "channels/auth_callback_channel.h"
#include "channels/auth_session_channel.h"
#include "channels/channel_names.h"
#include "channels/profile_image_channel.h"
#include "engine/binary_messenger.h"
#include "engine/method_channel.h"
#include "local_cloud_process.h"

// A picker that answers a prepared file (or nothing, as when the user cancels).
class PreparedImageChooser : public ProfileImageChooser {
public:
    std::optional<QString> path;
    int asked = 0;
    void choose(QWindow *, Done done) override
    {
        ++asked;
        QTimer::singleShot(0, [done, picked = path] { done(picked); });
    }
};

// The host side of the application for these suites: the real sign-in callback, browser
// sign-in and profile picture channels of the runner, an in-memory keychain and support
// folder, and the window's forwarding of handed-over URLs as "authCallback" pushes. The
// "browser" is the test itself: it works the local cloud's provider page as told.
class AccountHost {
public:
    enum class Browser { Accept, Decline, Stay, CannotOpen };

    AppDelegate delegate;
    std::map<std::string, std::string> keychain;
    QTemporaryDir supportFolder;
    std::shared_ptr<PreparedImageChooser> chooser = std::make_shared<PreparedImageChooser>();
    Browser browser = Browser::Accept;
    QList<QUrl> opened; // every address the browser was asked to open

    explicit AccountHost(const LocalCloudProcess &cloud) : cloud_(cloud)
    {
        engine::BinaryMessenger::connect(hostEnd_, appEnd_);
        app_host::install(&appEnd_, nullptr);
        channel(channel_names::authCallback).setMethodCallHandler(authCallbackChannelHandler());
        channel(channel_names::authSession).setMethodCallHandler(authSessionChannelHandler([this](const QUrl &address) {
            if (browser == Browser::CannotOpen)
                return false;
            opened << address;
            if (browser != Browser::Stay)
                QTimer::singleShot(0, &delegate, [this, address, decision = browser] { decide(address, decision); });
            return true;
        }));
        channel(channel_names::profileImage).setMethodCallHandler(profileImageChannelHandler(nullptr, chooser));
        channel(channel_names::keychain).setMethodCallHandler([this](const engine::MethodCall &call,
                                                                     const engine::MethodResult &result) {
            const engine::Value *key = call.arguments.find("key");
            const std::string name = key && key->asString() ? *key->asString() : std::string();
            if (call.method == "read") {
                const auto it = keychain.find(name);
                return it == keychain.end() ? result.success() : result.success(engine::Value(it->second));
            }
            if (call.method == "write") {
                const engine::Value *value = call.arguments.find("value");
                keychain[name] = value && value->asString() ? *value->asString() : std::string();
                return result.success(engine::Value(true));
            }
            if (call.method == "delete") {
                keychain.erase(name);
                return result.success(engine::Value(true));
            }
            result.notImplemented();
        });
        channel(channel_names::appStorage).setMethodCallHandler([this](const engine::MethodCall &call,
                                                                       const engine::MethodResult &result) {
            if (call.method != "applicationSupportDirectory")
                return result.notImplemented();
            result.success(engine::Value(supportFolder.path().toStdString()));
        });
        // As the main window does: every URL handed to the program is pushed to the app.
        QObject::connect(&delegate, &AppDelegate::corvantaAuthCallback, &delegate, [this](const QVariant &object) {
            channel(channel_names::authCallback).invokeMethod("authCallback", object.toString().toStdString());
        });
        AppDelegate::pendingAuthCallbackUrls().clear();
    }

    ~AccountHost() { app_host::install(nullptr, nullptr); }
    AccountHost(const AccountHost &) = delete;
    AccountHost &operator=(const AccountHost &) = delete;

    engine::MethodChannel channel(const QString &name) { return engine::MethodChannel(&hostEnd_, name); }

    std::optional<std::string> storedSession() const
    {
        const auto it = keychain.find("supabase_session_json");
        return it == keychain.end() ? std::nullopt : std::optional(it->second);
    }

    // Works the provider page at `address` and answers where it sends the browser back to
    // (empty when the page could not be worked).
    QString callbackFor(const QUrl &address, Browser decision) const
    {
        const auto page = cloud_.request("GET", address.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority |
                                                                 QUrl::FullyEncoded));
        const auto id = QRegularExpression(QStringLiteral("name=\"request\" value=\"([0-9a-f]+)\""))
                            .match(QString::fromUtf8(page.body));
        if (page.status != 200 || !id.hasMatch())
            return {};
        const QByteArray form = "request=" + id.captured(1).toUtf8() + "&decision="
            + (decision == Browser::Accept ? "accept" : "deny");
        const auto answer = cloud_.request("POST", QStringLiteral("/auth/v1/authorize/decision"), form,
                                           {{"Content-Type", "application/x-www-form-urlencoded"}});
        return QString::fromUtf8(answer.header("Location"));
    }

    // The browser's way back: the system hands the callback URL to the program.
    void decide(const QUrl &address, Browser decision) { delegate.openUrls({callbackFor(address, decision)}); }

private:
    const LocalCloudProcess &cloud_;
    engine::BinaryMessenger hostEnd_;
    engine::BinaryMessenger appEnd_;
};
