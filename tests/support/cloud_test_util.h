#pragma once

// Small helpers shared by the local cloud's suites.

#include <QByteArray>
#include <QEventLoop>
#include <QMessageAuthenticationCode>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "local_cloud_process.h"

using Json = nlohmann::ordered_json;
using Headers = LocalCloudProcess::Headers;

inline Json bodyJson(const LocalCloudProcess::Reply &reply)
{
    return Json::parse(reply.body.toStdString(), nullptr, false);
}

inline QByteArray dump(const Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

inline QByteArray keyOf(const LocalCloudProcess &cloud)
{
    return cloud.anonKey().toUtf8();
}

// apikey plus a bearer (the public key when no token is given), as the client sends them.
inline Headers clientHeaders(const LocalCloudProcess &cloud, const QByteArray &token = {})
{
    return {{"apikey", keyOf(cloud)},
            {"Authorization", "Bearer " + (token.isEmpty() ? keyOf(cloud) : token)},
            {"Content-Type", "application/json"}};
}

inline LocalCloudProcess::Reply passwordGrant(const LocalCloudProcess &cloud, const std::string &email,
                                              const std::string &password)
{
    return cloud.request("POST", "/auth/v1/token?grant_type=password",
                         dump({{"email", email}, {"password", password}}), clientHeaders(cloud));
}

// Signs the demo account in and answers its session.
inline Json demoSession(const LocalCloudProcess &cloud)
{
    const auto reply = passwordGrant(cloud, "demo@corvanta.test", "corvanta-demo");
    if (reply.status != 200)
        qFatal("demo sign-in failed: %d %s", reply.status, reply.body.constData());
    return bodyJson(reply);
}

inline QByteArray tokenOf(const Json &session)
{
    return QByteArray::fromStdString(session["access_token"].get<std::string>());
}

// Signs up a new account, follows its mailed confirmation link and signs it in; answers
// its access token.
inline QByteArray confirmedUserToken(const LocalCloudProcess &cloud, const std::string &email, const std::string &password)
{
    const auto created = cloud.request("POST", "/auth/v1/signup", dump({{"email", email}, {"password", password}}),
                                       clientHeaders(cloud));
    const Json mails = Json::parse(cloud.outboxFor(QString::fromStdString(email)).toStdString(), nullptr, false);
    if (created.status != 200 || !mails.is_array() || mails.empty())
        qFatal("sign-up of %s failed: %d %s", email.c_str(), created.status, created.body.constData());
    const std::string link = mails.back()["link"];
    cloud.request("GET", QString::fromStdString(link.substr(cloud.baseUrl().size())));
    const auto signedIn = passwordGrant(cloud, email, password);
    if (signedIn.status != 200)
        qFatal("sign-in of %s failed: %d %s", email.c_str(), signedIn.status, signedIn.body.constData());
    return tokenOf(bodyJson(signedIn));
}

inline QByteArray base64Url(const QByteArray &data)
{
    return data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// An HS256 token over the given claims, signed with `secret`.
inline QByteArray signToken(const Json &claims, const QByteArray &secret)
{
    const QByteArray input = base64Url(R"({"alg":"HS256","typ":"JWT"})") + "." + base64Url(dump(claims));
    return input + "." + base64Url(QMessageAuthenticationCode::hash(input, secret, QCryptographicHash::Sha256));
}

// The cloud's own signing secret, read from its data folder (to make expired tokens).
inline QByteArray cloudSecret(const LocalCloudProcess &cloud)
{
    QFile file(cloud.dataDir() + "/jwt-secret");
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the signing secret");
    return file.readAll().trimmed();
}

inline LocalCloudProcess::Reply rpc(const LocalCloudProcess &cloud, const QString &name, const Json &params,
                                    const QByteArray &token = {})
{
    return cloud.request("POST", "/rest/v1/rpc/" + name, dump(params), clientHeaders(cloud, token));
}

inline LocalCloudProcess::Reply function(const LocalCloudProcess &cloud, const QString &name, const Json &body,
                                         const QByteArray &token = {})
{
    return cloud.request("POST", "/functions/v1/" + name, body.is_null() ? QByteArray() : dump(body),
                         clientHeaders(cloud, token));
}

inline std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &item : object.items())
        keys.push_back(item.key());
    return keys;
}

struct PendingRequest {
    QByteArray method;
    QString path;
    QByteArray body;
    Headers headers;
};

// Sends every request at once, each on a connection of its own, and answers the replies in
// the same order (status 0 for one that got no answer in time).
inline std::vector<LocalCloudProcess::Reply> sendAtOnce(const LocalCloudProcess &cloud,
                                                        const std::vector<PendingRequest> &requests,
                                                        int timeoutMs = 30000)
{
    std::vector<std::unique_ptr<QNetworkAccessManager>> managers;
    std::vector<QNetworkReply *> replies;
    QEventLoop loop;
    int open = static_cast<int>(requests.size());
    for (const auto &request : requests) {
        managers.push_back(std::make_unique<QNetworkAccessManager>());
        QNetworkRequest sent(QUrl(cloud.baseUrl() + request.path));
        for (const auto &[name, value] : request.headers)
            sent.setRawHeader(name, value);
        QNetworkReply *reply = managers.back()->sendCustomRequest(sent, request.method, request.body);
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
            if (--open == 0)
                loop.quit();
        });
        replies.push_back(reply);
    }
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (open > 0)
        loop.exec();
    std::vector<LocalCloudProcess::Reply> answers;
    for (QNetworkReply *reply : replies) {
        LocalCloudProcess::Reply answer;
        if (reply->isFinished()) {
            answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            answer.body = reply->readAll();
        }
        answers.push_back(answer);
        reply->abort();
        delete reply;
    }
    return answers;
}

// An answer read off the wire: the status line's code, the header block and what followed it.
struct RawAnswer {
    int status = 0;   // 0 when nothing came
    QByteArray headers;
    QByteArray body;
    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &line : headers.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
};

inline RawAnswer readRawAnswer(const QByteArray &bytes)
{
    RawAnswer answer;
    const int end = bytes.indexOf("\r\n\r\n");
    if (!bytes.startsWith("HTTP/1.1 ") || end < 0)
        return answer;
    answer.status = bytes.mid(9, 3).toInt();
    answer.headers = bytes.left(end);
    answer.body = bytes.mid(end + 4);
    return answer;
}

// The claims of a token issued by the cloud (its signature unchecked).
inline Json claimsOf(const QByteArray &token)
{
    const QByteArray payload = token.split('.').value(1);
    return Json::parse(QByteArray::fromBase64(payload, QByteArray::Base64UrlEncoding).toStdString(), nullptr, false);
}

// QCOMPARE cannot take JSON values (its overloads trip over them); compare their text.
#define JCOMPARE(actual, expected) QCOMPARE(Json(actual).dump(), Json(expected).dump())
