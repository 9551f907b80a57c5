#include "single_instance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <utility>

#include <QtEndian>
#include <QDir>
#include <QLocalSocket>
#include <QTimer>
#include <QUrl>

#include "log_categories.h"

namespace {

constexpr quint32 kMagic = 0x434f5256; // "CORV"
constexpr qint64 kNumberBytes = 4;
// Magic and count, then one size per link; the size of the rest goes before all of it.
constexpr qint64 kMaxMessageBytes = 3 * kNumberBytes + maxLaunchUrlLength;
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

// The latest URLs that fit one message together, in their order: the program keeps only the
// latest links it is handed anyway.
QStringList fittingUrls(const QStringList &urls)
{
    qint64 room = kMaxMessageBytes - 2 * kNumberBytes;
    qsizetype first = urls.size();
    while (first > 0) {
        const qint64 needed = kNumberBytes + urls.at(first - 1).toUtf8().size();
        if (needed > room)
            break;
        room -= needed;
        --first;
    }
    if (first > 0)
        qCWarning(lcHost) << "the" << first << "earliest links do not fit one hand-over and stay behind";
    return urls.mid(first);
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

SingleInstance::~SingleInstance()
{
    // The server takes its sockets with it; what they signal on the way out must not reach
    // this object, half gone by then.
    for (QLocalSocket *socket : std::as_const(open_))
        socket->disconnect(this);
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
    socket.write(encodeUrls(fittingUrls(urls)));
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
        if (open_.size() >= maxConnections) {
            // Said once for each run of refusals: a flood must not flood the log as well.
            if (!std::exchange(refusing_, true))
                qCWarning(lcHost) << maxConnections << "hand-overs are under way; further connections are refused";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        refusing_ = false;
        serve(socket);
    }
}

void SingleInstance::serve(QLocalSocket *socket)
{
    open_.insert(socket);
    // A client that never finishes its message must not hold its place for ever.
    QTimer::singleShot(deadline_, socket, [this, socket] {
        if (socket->state() != QLocalSocket::UnconnectedState)
            qCWarning(lcHost) << "a later launch did not finish its hand-over in time";
        release(socket);
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { release(socket); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
}

void SingleInstance::readMessage(QLocalSocket *socket)
{
    if (socket->bytesAvailable() < kNumberBytes)
        return;
    const QByteArray head = socket->peek(kNumberBytes);
    const quint32 size = qFromBigEndian<quint32>(head.constData());
    if (size > kMaxMessageBytes) {
        qCWarning(lcHost) << "a hand-over of" << size << "bytes was refused";
        release(socket);
        return;
    }
    if (socket->bytesAvailable() < kNumberBytes + static_cast<qint64>(size))
        return;
    socket->read(kNumberBytes);
    const std::optional<QStringList> urls = decodeUrls(socket->read(size));
    if (!urls) {
        qCWarning(lcHost) << "a garbled hand-over was refused";
        release(socket);
        return;
    }
    socket->putChar(kReceipt);
    socket->flush();
    // The place is given back once the receipt has gone and the connection has closed.
    socket->disconnectFromServer();
    // Any local program of the user may write here, not only a later launch.
    const QStringList links = linksAmong(*urls);
    if (links.size() < urls->size())
        qCWarning(lcHost) << urls->size() - links.size() << "handed-over texts were no links, or too long";
    emit urlsReceived(links);
}

void SingleInstance::release(QLocalSocket *socket)
{
    if (!open_.remove(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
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
