#pragma once

#include <memory>

#include <QObject>
#include <QStringList>
#include <QVariant>

#include "channels/browser_auth_session.h"

// The application's delegate: owns what outlives any one window (the URLs the system handed
// over and the running browser sign-in), and the rule that closing the last window quits.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // The program's delegate (the first one made and still alive), or nullptr.
    static AppDelegate *shared();

    // The most links kept for the application's next take. A running application takes its
    // links as they are pushed, so only a flood could reach it; the oldest are dropped then.
    static constexpr qsizetype maxPendingUrls = 8;

    // Absolute texts of the URLs handed to the program since the last take, in arrival order:
    // the latest maxPendingUrls of them.
    static QStringList &pendingAuthCallbackUrls();

    // The running browser sign-in session, or none.
    std::unique_ptr<BrowserAuthSession> authSession;

    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
    bool applicationSupportsSecureRestorableState() const { return true; }

public slots:
    // URLs handed to the program (launch arguments, forwarded by a later launch, or opened by the
    // desktop over the session bus). The URL that answers the running sign-in session goes to it
    // alone; all others are queued, and only then posted one by one. A link dropped from the
    // queue to keep it bounded is not posted either.
    void openUrls(const QStringList &urls);

signals:
    // Posted once per URL handed to the program; the object is normally the URL text.
    void corvantaAuthCallback(const QVariant &object);
};
