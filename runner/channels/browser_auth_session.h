#pragma once

#include <functional>

#include <QString>
#include <QUrl>

// One browser sign-in: the sign-in page opens in the user's browser, and the session ends when
// its callback URL reaches the program (a later launch or the desktop hands it over), or when
// the application stops waiting and cancels it. The browser cannot report that the user gave up,
// so the session itself has no time limit.
class BrowserAuthSession {
public:
    // Opens the address in the browser; false when that could not be started.
    using Launcher = std::function<bool(const QUrl &address)>;
    using Completion = std::function<void(const QString &callbackUrl)>;
    using Cancellation = std::function<void()>;

    // The host of the callback URL that the application gives as the sign-in's redirect.
    static constexpr QLatin1String kSignInCallbackHost{"login-callback"};

    BrowserAuthSession(QUrl address, QString callbackScheme, Completion completion, Cancellation cancellation);

    // Starts `xdg-open` with the address as its only argument, directly (no shell), and does
    // not wait for it: desktop openers often stay until the browser window closes.
    static bool openInBrowser(const QUrl &address);

    bool start(const Launcher &launcher) const { return launcher(address_); }
    // True for the URL that answers this sign-in: the callback scheme and the sign-in callback
    // host (letter case aside). Other URLs of the scheme, such as a payment return, are not
    // this session's, even while it runs.
    bool endsWith(const QString &urlText) const;
    // Answers the caller with the URL text exactly as it arrived.
    void complete(const QString &callbackUrl) const { completion_(callbackUrl); }
    // Answers the caller that the sign-in was given up.
    void cancel() const { cancellation_(); }

private:
    QUrl address_;
    QString callbackScheme_;
    Completion completion_;
    Cancellation cancellation_;
};
