#include "log_capture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

LogCapture *active = nullptr;
QtMessageHandler previous = nullptr;

} // namespace

LogCapture::LogCapture()
{
    active = this;
    previous = qInstallMessageHandler(handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous);
    active = nullptr;
}

QString LogCapture::text() const
{
    QMutexLocker lock(&mutex_);
    return text_;
}

QStringList LogCapture::leaked(const QString &text, const QStringList &secrets)
{
    QStringList found;
    for (const QString &secret : secrets) {
        if (!secret.isEmpty() && text.contains(secret) && !found.contains(secret))
            found << secret;
    }
    return found;
}

QString LogCapture::redacted(const QStringList &secrets)
{
    QStringList shown;
    for (const QString &secret : secrets)
        shown << secret.left(6) + QStringLiteral("… (%1 characters)").arg(secret.size());
    return shown.join(QStringLiteral(", "));
}

QStringList LogCapture::tokensIn(const QString &sessionOrUrl)
{
    QStringList tokens;
    const QJsonObject session = QJsonDocument::fromJson(sessionOrUrl.toUtf8()).object();
    for (const char *key : {"access_token", "refresh_token"}) {
        if (const QString value = session.value(QLatin1String(key)).toString(); !value.isEmpty())
            tokens << value;
    }
    static const QRegularExpression parameter(QStringLiteral("(?:access_token|refresh_token)=([^&#\\s]+)"));
    for (auto match = parameter.globalMatch(sessionOrUrl); match.hasNext();) {
        const QString value = QUrl::fromPercentEncoding(match.next().captured(1).toUtf8());
        if (!tokens.contains(value))
            tokens << value;
    }
    return tokens;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (LogCapture *log = active) {
        const QString line = QString::fromLatin1(context.category ? context.category : "default")
            + QStringLiteral(": ") + message + QLatin1Char('\n');
        QMutexLocker lock(&log->mutex_);
        log->text_ += line;
    }
    if (previous)
        previous(type, context, message);
}
