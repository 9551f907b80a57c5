#pragma once

#include <QLocalServer>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <chrono>

class QLocalSocket;

// One running program per user. A later launch hands its URL arguments to the running one
// over a local socket in the user's private runtime folder, then ends.
//
// Any local program of the user can connect, so what the socket holds is bounded: a message
// carries at most one longest link's worth of links, at most maxConnections are served at
// once (more are closed at once), and each is closed at its deadline, finished or not.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class HandOver { Delivered, NoRunningInstance, Failed };

    // Launches that hand links over at the same moment are a few; a later launch takes
    // milliseconds.
    static constexpr int maxConnections = 8;
    static constexpr std::chrono::milliseconds defaultConnectionDeadline{5000};

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket's path: $XDG_RUNTIME_DIR/corvanta-ai-<uid>, or a private folder under the temp
    // folder when there is no usable runtime folder; empty when neither is private to the user.
    static QString socketPath();

    // Sends the URLs to a running instance and waits for its receipt. When they do not fit one
    // message together, only the latest ones that do are sent.
    static HandOver handOver(const QStringList &urls, const QString &path = socketPath(), int limitMs = 5000);

    // Starts serving later launches; a socket left behind by a program that ended is replaced.
    bool listen(const QString &path = socketPath());

    // For connections accepted from now on.
    void setConnectionDeadline(std::chrono::milliseconds deadline) { deadline_ = deadline; }

signals:
    void urlsReceived(const QStringList &urls);

private:
    void accept();
    void serve(QLocalSocket *socket);
    void readMessage(QLocalSocket *socket);
    // Ends the connection and gives its place to the next one.
    void release(QLocalSocket *socket);

    QLocalServer server_;
    QSet<QLocalSocket *> open_;
    std::chrono::milliseconds deadline_ = defaultConnectionDeadline;
    bool refusing_ = false;
};

// The longest link the program takes, in characters. Real sign-in and payment returns are a
// few KiB; anything longer is refused wherever links enter (launch arguments, the hand-over
// socket, the session bus), so that nobody can fill the program's memory with them.
inline constexpr qsizetype maxLaunchUrlLength = 64 * 1024;

// True for a text that is a URL with a scheme and at most maxLaunchUrlLength characters;
// options (a leading "-") are not.
bool isLaunchUrl(const QString &argument);

// The texts that isLaunchUrl accepts, in their order.
QStringList linksAmong(const QStringList &texts);

// The URL arguments of a launch (the desktop entry passes one with %u); other arguments,
// such as options, are not URLs and are left out.
QStringList launchUrls(const QStringList &arguments);
