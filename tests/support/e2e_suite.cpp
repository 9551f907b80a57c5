#include "e2e_suite.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTimer>

#include "application_id.h"
#include "cloud/backend_service.h"
#include "local_cloud_process.h"

namespace {

// How copies of the suite's program (which inherit its environment) find what the suite set up.
const char *const cloudUrlVariable = "CORVANTA_E2E_CLOUD_URL";
const char *const applicationIdVariable = "CORVANTA_E2E_APPLICATION_ID";

// The suite's cloud, ended with the application object; null in a copy of the suite's program.
LocalCloudProcess *suiteCloud = nullptr;

void stopSuiteCloud()
{
    delete suiteCloud;
    suiteCloud = nullptr;
}

// POSTs the JSON body and waits up to 10 s: the answer's body, or a null array when no
// successful answer came.
QByteArray postJson(QNetworkRequest request, const QJsonObject &body)
{
    QNetworkAccessManager network;
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QByteArray answer;
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError)
        answer = reply->readAll();
    reply->abort();
    delete reply;
    return answer;
}

QString runSecretTool(const QStringList &arguments, const QByteArray &input, int *exitCode)
{
    QProcess process;
    process.start(QStringLiteral("secret-tool"), arguments);
    if (!input.isNull()) {
        process.write(input);
        process.closeWriteChannel();
    }
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        *exitCode = -1;
        return {};
    }
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

namespace e2e_cloud {

bool start(QString *error)
{
    if (qEnvironmentVariableIsEmpty(cloudUrlVariable)) {
        suiteCloud = new LocalCloudProcess;
        if (!suiteCloud->start()) {
            *error = QStringLiteral("the suite's local cloud did not start: ") + suiteCloud->errorString();
            stopSuiteCloud();
            return false;
        }
        qAddPostRoutine(stopSuiteCloud);
        qputenv(cloudUrlVariable, suiteCloud->baseUrl().toUtf8());
        qputenv(applicationIdVariable,
                QStringLiteral("%1.e2e%2").arg(applicationId()).arg(QCoreApplication::applicationPid()).toUtf8());
    }
    QGuiApplication::setDesktopFileName(qEnvironmentVariable(applicationIdVariable));
    const QString url = baseUrl();
    if (!BackendService::configureClient(url, QStringLiteral(CORVANTA_TEST_CLOUD_ANON_KEY), url + QStringLiteral("/site"))) {
        *error = QStringLiteral("the application's client was made before the suite's cloud started");
        return false;
    }
    return true;
}

QString baseUrl()
{
    return qEnvironmentVariable(cloudUrlVariable);
}

bool control(const QString &path, const QJsonObject &body)
{
    const QByteArray answer = postJson(QNetworkRequest(QUrl(baseUrl() + path)), body);
    return QJsonDocument::fromJson(answer).object().value(QStringLiteral("success")).toBool();
}

QByteArray passwordSession(const QString &email, const QString &password)
{
    QNetworkRequest request(QUrl(baseUrl() + QStringLiteral("/auth/v1/token?grant_type=password")));
    request.setRawHeader("apikey", CORVANTA_TEST_CLOUD_ANON_KEY);
    return postJson(request, {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}});
}

int logCount(const QString &methodAndPath)
{
    if (!suiteCloud)
        return -1;
    const QByteArray log = '\n' + suiteCloud->log();
    const QByteArray line = '\n' + methodAndPath.toUtf8() + ' ';
    int count = 0;
    for (qsizetype at = log.indexOf(line); at >= 0; at = log.indexOf(line, at + line.size()))
        ++count;
    return count;
}

} // namespace e2e_cloud

namespace e2e_keyring {

namespace {

// The keychain service of the program is its desktop file name, which start() set.
QString service()
{
    return QGuiApplication::desktopFileName();
}

} // namespace

QString storedSession()
{
    int code = 0;
    const QString text = runSecretTool({QStringLiteral("lookup"), QStringLiteral("service"), service(),
                                        QStringLiteral("account"), QString::fromLatin1(sessionKey)},
                                       QByteArray(), &code);
    return code == 0 ? text : QString();
}

bool storeSession(const QByteArray &text)
{
    int code = 0;
    runSecretTool({QStringLiteral("store"), QStringLiteral("--label=CORVANTA AI"), QStringLiteral("service"),
                   service(), QStringLiteral("account"), QString::fromLatin1(sessionKey)},
                  text, &code);
    return code == 0;
}

void clearSession()
{
    int code = 0;
    runSecretTool({QStringLiteral("clear"), QStringLiteral("service"), service(), QStringLiteral("account"),
                   QString::fromLatin1(sessionKey)},
                  QByteArray(), &code);
}

} // namespace e2e_keyring
