#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "await.h"
#include "cloud/backend_service.h"
#include "local_cloud_process.h"

inline const QString kDemoEmail = QStringLiteral("demo@corvanta.test");
inline const QString kDemoPassword = QStringLiteral("corvanta-demo");

// The mails the local cloud "sent" to the address, oldest first.
inline QJsonArray mailsTo(const LocalCloudProcess &cloud, const QString &email)
{
    const QJsonDocument document = QJsonDocument::fromJson(cloud.outboxFor(email));
    return document.isArray() ? document.array() : document.object().value(QStringLiteral("mails")).toArray();
}

inline bool loggedRequest(LocalCloudProcess &cloud, const QByteArray &line)
{
    return cloud.log().contains(line);
}

// An account whose address is confirmed, made through the sign-up and its mail's link.
inline bool createConfirmedAccount(const LocalCloudProcess &cloud, const QString &email, const QString &password)
{
    if (!await(BackendService::signUp(email, password, false)).success)
        return false;
    const QJsonArray mails = mailsTo(cloud, email);
    if (mails.isEmpty())
        return false;
    const QUrl link(mails.last().toObject().value(QStringLiteral("link")).toString());
    const auto reply = cloud.request("GET", link.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::FullyEncoded));
    return reply.status == 303 && reply.header("Location").contains("access_token=");
}
