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
#include "channels/auth_callback_channel.h"
#include "channels/auth_session_channel.h"
#include "channels/channel_names.h"
#include "channels/profile_image_channel.h"
#include "fake_host.h"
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

// The host side of the application for these suites: the fake host's in-memory keychain and
// support folder, with the runner's real sign-in callback, browser sign-in and profile picture
// channels, and the window's forwarding of handed-over URLs as "authCallback" pushes. The
// "browser" is the test itself: it works the local cloud's provider page as told.
class AccountHost : public FakeHost {
public:
    enum class Browser { Accept, Decline, Stay, CannotOpen };

    AppDelegate delegate;
    QTemporaryDir supportDir;
    std::shared_ptr<PreparedImageChooser> chooser = std::make_shared<PreparedImageChooser>();
    Browser browser = Browser::Accept;
    QList<QUrl> opened; // every address the browser was asked to open

    explicit AccountHost(const LocalCloudProcess &cloud) : cloud_(cloud)
    {
        supportFolder = supportDir.path();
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
        // As the main window does: every URL handed to the program is pushed to the app.
        QObject::connect(&delegate, &AppDelegate::corvantaAuthCallback, &delegate, [this](const QVariant &object) {
            channel(channel_names::authCallback).invokeMethod("authCallback", object.toString().toStdString());
        });
        AppDelegate::pendingAuthCallbackUrls().clear();
    }

    engine::MethodChannel channel(const QString &name) { return hostChannel(name); }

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
};
