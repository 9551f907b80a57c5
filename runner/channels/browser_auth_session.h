#pragma once

#include <functional>

#include <QString>
#include <QUrl>

// One browser sign-in: the sign-in page opens in the user's browser, and the session ends when
// a URL of its callback scheme reaches the program (a later launch hands it over). The browser
// cannot report that the user gave up, so the session itself has no time limit.
class BrowserAuthSession {
public:
    // Opens the address in the browser; false when that could not be started.
    using Launcher = std::function<bool(const QUrl &address)>;
    using Completion = std::function<void(const QString &callbackUrl)>;

    BrowserAuthSession(QUrl address, QString callbackScheme, Completion completion);

    // Starts `xdg-open` with the address as its only argument, directly (no shell), and does
    // not wait for it: desktop openers often stay until the browser window closes.
    static bool openInBrowser(const QUrl &address);

    bool start(const Launcher &launcher) const { return launcher(address_); }
    // True when the URL text's scheme is the callback scheme (letter case aside).
    bool endsWith(const QString &urlText) const;
    // Answers the caller with the URL text exactly as it arrived.
    void complete(const QString &callbackUrl) const { completion_(callbackUrl); }

private:
    QUrl address_;
    QString callbackScheme_;
    Completion completion_;
};
