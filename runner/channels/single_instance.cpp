#include "single_instance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include <QtEndian>
#include <QDir>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "log_categories.h"

namespace {

constexpr quint32 kMagic = 0x434f5256; // "CORV"
constexpr qint64 kMaxMessageBytes = 1 << 20;
constexpr char kReceipt = 'k';

// Other users must not be able to read the URLs (they carry sign-in tokens) nor to stand in
// for the running program.
bool isPrivateFolder(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

void appendNumber(QByteArray &out, quint32 value)
{
    const quint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char *>(&big), sizeof big);
}

bool takeNumber(QByteArrayView &in, quint32 *value)
{
    if (in.size() < 4)
        return false;
    *value = qFromBigEndian<quint32>(in.data());
    in = in.sliced(4);
    return true;
}

// Message: size of the rest, magic, number of URLs, then each URL as size + UTF-8 bytes.
QByteArray encodeUrls(const QStringList &urls)
{
    QByteArray body;
    appendNumber(body, kMagic);
    appendNumber(body, static_cast<quint32>(urls.size()));
    for (const QString &url : urls) {
        const QByteArray utf8 = url.toUtf8();
        appendNumber(body, static_cast<quint32>(utf8.size()));
        body += utf8;
    }
    QByteArray message;
    appendNumber(message, static_cast<quint32>(body.size()));
    return message + body;
}

// Every size is checked against what is left, so a garbled message cannot over-read or
// make us allocate more than it holds.
std::optional<QStringList> decodeUrls(QByteArrayView body)
{
    quint32 magic = 0;
    quint32 count = 0;
    if (!takeNumber(body, &magic) || magic != kMagic || !takeNumber(body, &count))
        return std::nullopt;
    QStringList urls;
    for (quint32 i = 0; i < count; ++i) {
        quint32 size = 0;
        if (!takeNumber(body, &size) || size > static_cast<quint32>(body.size()))
            return std::nullopt;
        urls << QString::fromUtf8(body.first(size));
        body = body.sliced(size);
    }
    if (!body.isEmpty())
        return std::nullopt;
    return urls;
}

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent)
{
    // No socket options: with them Qt binds elsewhere and renames over the path, which would
    // silently take the socket from a running instance. The folder is private anyway.
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

QString SingleInstance::socketPath()
{
    const QString name = QStringLiteral("corvanta-ai-%1").arg(::getuid());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return QDir(runtime).filePath(name);
    qCDebug(lcHost) << "no private runtime folder; the single-instance socket goes under the temp folder";
    const QString fallback = QDir(QDir::tempPath()).filePath(name);
    ::mkdir(QFile::encodeName(fallback).constData(), 0700);
    if (!isPrivateFolder(fallback)) {
        qCWarning(lcHost) << "no folder private to this user for the single-instance socket";
        return {};
    }
    return QDir(fallback).filePath(QStringLiteral("instance"));
}

SingleInstance::HandOver SingleInstance::handOver(const QStringList &urls, const QString &path, int limitMs)
{
    if (path.isEmpty())
        return HandOver::NoRunningInstance;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(limitMs))
        return HandOver::NoRunningInstance;
    socket.write(encodeUrls(urls));
    if (!socket.waitForBytesWritten(limitMs)) {
        qCWarning(lcHost) << "the running instance did not take the hand-over:" << socket.errorString();
        return HandOver::Failed;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(limitMs)) {
            qCWarning(lcHost) << "the running instance sent no receipt:" << socket.errorString();
            return HandOver::Failed;
        }
    }
    char receipt = 0;
    if (socket.getChar(&receipt) && receipt == kReceipt)
        return HandOver::Delivered;
    qCWarning(lcHost) << "the running instance answered the hand-over with something else than a receipt";
    return HandOver::Failed;
}

bool SingleInstance::listen(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (server_.listen(path))
        return true;
    if (server_.serverError() != QAbstractSocket::AddressInUseError) {
        qCWarning(lcHost) << "the single-instance socket cannot listen:" << server_.errorString();
        return false;
    }
    // Something is at the path: a live instance answers, a stale socket file does not.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(1000)) {
        qCWarning(lcHost) << "another instance already serves the single-instance socket";
        return false;
    }
    qCDebug(lcHost) << "replacing a single-instance socket left by a program that ended";
    QLocalServer::removeServer(path);
    if (server_.listen(path))
        return true;
    qCWarning(lcHost) << "the single-instance socket cannot listen:" << server_.errorString();
    return false;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = server_.nextPendingConnection()) {
        QPointer<QLocalSocket> guard(socket);
        // A client that never finishes its message must not hold the socket for ever.
        QTimer::singleShot(5000, socket, [guard] {
            if (guard && guard->state() != QLocalSocket::UnconnectedState) {
                qCWarning(lcHost) << "a later launch did not finish its hand-over in time";
                guard->abort();
            }
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() < 4)
                return;
            const QByteArray head = socket->peek(4);
            const quint32 size = qFromBigEndian<quint32>(head.constData());
            if (size > kMaxMessageBytes) {
                qCWarning(lcHost) << "a hand-over of" << size << "bytes was refused";
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < 4 + static_cast<qint64>(size))
                return;
            socket->read(4);
            const std::optional<QStringList> urls = decodeUrls(socket->read(size));
            if (!urls) {
                qCWarning(lcHost) << "a garbled hand-over was refused";
                socket->abort();
                return;
            }
            socket->putChar(kReceipt);
            socket->flush();
            socket->disconnectFromServer();
            // Any local program of the user may write here, not only a later launch.
            const QStringList links = linksAmong(*urls);
            if (links.size() < urls->size())
                qCWarning(lcHost) << urls->size() - links.size() << "handed-over texts were no links, or too long";
            emit urlsReceived(links);
        });
    }
}

bool isLaunchUrl(const QString &argument)
{
    if (argument.size() > maxLaunchUrlLength || argument.startsWith(QLatin1Char('-')))
        return false;
    const QUrl url(argument);
    return url.isValid() && !url.scheme().isEmpty();
}

QStringList linksAmong(const QStringList &texts)
{
    QStringList links;
    for (const QString &text : texts) {
        if (isLaunchUrl(text))
            links << text;
    }
    return links;
}

QStringList launchUrls(const QStringList &arguments)
{
    return linksAmong(arguments.mid(1));
}
