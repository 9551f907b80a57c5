#pragma once

#include <QMutex>
#include <QtGlobal>
#include <QString>
#include <QStringList>

// Keeps every line the process logs (any category, any level) while it lives, and still hands
// each line to the handler installed before it. Create it where the test framework's own
// handler is already in place (initTestCase), so that lines keep reaching the test output.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Everything captured so far, one line per message.
    QString text() const;

    // The secrets (empty ones ignored) that appear anywhere in the text.
    static QStringList leaked(const QString &text, const QStringList &secrets);
    // The secrets shortened to their first characters, for a failure message.
    static QString redacted(const QStringList &secrets);
    // The access and refresh tokens of a stored session's JSON text, or of a callback URL's
    // fragment or query ("access_token=...&refresh_token=...").
    static QStringList tokensIn(const QString &sessionOrUrl);

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    mutable QMutex mutex_;
    QString text_;
};
