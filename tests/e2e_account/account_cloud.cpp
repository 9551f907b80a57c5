#include "account_cloud.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

#include "signin_harness.h"

namespace account_cloud {
namespace {

Reply finish(QNetworkReply *reply)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    Reply answer;
    if (reply->isFinished()) {
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
    }
    reply->abort();
    delete reply;
    return answer;
}

} // namespace

Reply get(const QString &url)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return finish(network.get(request));
}

QJsonArray outbox(const QString &email)
{
    QUrl url(e2e_cloud::baseUrl() + QStringLiteral("/__outbox"));
    url.setQuery(QUrlQuery{{QStringLiteral("to"), email}});
    return QJsonDocument::fromJson(get(url.toString()).body).array();
}

QString newestMail(const QString &email, const QString &kind, const QString &field)
{
    const QJsonArray mails = outbox(email);
    for (qsizetype i = mails.size() - 1; i >= 0; --i) {
        const QJsonObject mail = mails.at(i).toObject();
        if (mail.value(QStringLiteral("kind")).toString() == kind)
            return mail.value(field).toString();
    }
    return {};
}

bool createConfirmedAccount(const QString &email, const QString &password)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(e2e_cloud::baseUrl() + QStringLiteral("/auth/v1/signup")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("apikey", E2E_ANON_KEY);
    const QJsonObject body{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
    if (finish(network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact))).status != 200)
        return false;
    const QString link = newestMail(email, QStringLiteral("signup_confirmation"), QStringLiteral("link"));
    return !link.isEmpty() && get(link).status == 200;
}

QString freshEmail(const QString &prefix)
{
    return prefix + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral("@corvanta.test");
}

} // namespace account_cloud
