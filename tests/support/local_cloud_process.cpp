#include "local_cloud_process.h"

#include <csignal>

#include <sys/prctl.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

QByteArray LocalCloudProcess::Reply::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

LocalCloudProcess::LocalCloudProcess(QStringList extraArguments, bool control)
    : extraArguments_(std::move(extraArguments)), control_(control)
{
    QObject::connect(&process_, &QProcess::readyReadStandardError,
                     [this] { stderr_ += process_.readAllStandardError(); });
}

LocalCloudProcess::~LocalCloudProcess()
{
    stop();
}

void LocalCloudProcess::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

quint16 LocalCloudProcess::port() const
{
    return static_cast<quint16>(QUrl(baseUrl_).port());
}

QString LocalCloudProcess::anonKey() const
{
    return QStringLiteral(CORVANTA_TEST_CLOUD_ANON_KEY);
}

bool LocalCloudProcess::start(int timeoutMs)
{
    const QByteArray buildDir = qgetenv("CORVANTA_BUILD_DIR");
    if (buildDir.isEmpty()) {
        error_ = QStringLiteral("CORVANTA_BUILD_DIR is not set");
        return false;
    }
    if (!dataDir_.isValid()) {
        error_ = QStringLiteral("cannot create a temporary data folder");
        return false;
    }
    QStringList arguments{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data-dir"), dataDir_.path()};
    if (control_)
        arguments += QStringLiteral("--control");
    arguments += extraArguments_;
    // Ends with the test too when the test ends without stopping it (a crash, or CTest's kill
    // at the time limit), so that no cloud outlives its suite.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_.start(QString::fromLocal8Bit(buildDir) + QStringLiteral("/bin/corvanta-localcloud"), arguments);
    if (!process_.waitForStarted(timeoutMs)) {
        error_ = QStringLiteral("cannot start corvanta-localcloud: ") + process_.errorString();
        return false;
    }
    const QByteArray prefix = "corvanta-localcloud listening on ";
    QByteArray out;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (!process_.canReadLine() && !process_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            if (process_.state() == QProcess::NotRunning)
                break;
            continue;
        }
        while (process_.canReadLine()) {
            const QByteArray line = process_.readLine().trimmed();
            if (line.startsWith(prefix)) {
                baseUrl_ = QString::fromUtf8(line.mid(prefix.size()));
                return true;
            }
            out += line + '\n';
        }
    }
    stderr_ += process_.readAllStandardError();
    error_ = QStringLiteral("corvanta-localcloud did not report its address; stdout: ") + QString::fromUtf8(out)
        + QStringLiteral(" stderr: ") + QString::fromUtf8(stderr_);
    return false;
}

LocalCloudProcess::Reply LocalCloudProcess::request(const QByteArray &method, const QString &path,
                                                    const QByteArray &body, const Headers &headers,
                                                    int timeoutMs) const
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(baseUrl_ + path));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply *reply = manager.sendCustomRequest(request, method, body);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();

    Reply result;
    if (reply->isFinished()) {
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        for (const auto &pair : reply->rawHeaderPairs())
            result.headers.append(pair);
    } else {
        reply->abort();
    }
    delete reply;
    return result;
}

QByteArray LocalCloudProcess::raw(const QByteArray &bytes, int timeoutMs) const
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port());
    if (!socket.waitForConnected(timeoutMs))
        return {};
    socket.write(bytes);
    QByteArray answer;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState) {
        if (socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            answer += socket.readAll();
    }
    return answer + socket.readAll();
}

LocalCloudProcess::Reply LocalCloudProcess::control(const QString &name, const QByteArray &json) const
{
    return request("POST", QStringLiteral("/__control/") + name, json, {{"Content-Type", "application/json"}});
}

QByteArray LocalCloudProcess::outboxFor(const QString &email) const
{
    return request("GET", QStringLiteral("/__outbox?to=") + QString::fromLatin1(QUrl::toPercentEncoding(email))).body;
}

QByteArray LocalCloudProcess::log()
{
    stderr_ += process_.readAllStandardError();
    return stderr_;
}
