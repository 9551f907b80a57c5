#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>
#include <string>

#include "supabase/session.h"
#include "wire.h"

namespace supabase::detail {

enum class Method { Get, Post, Put };

struct HttpResponse {
    int status = 0;
    QByteArray body;
    std::string reasonPhrase;

    bool ok() const { return status >= 200 && status < 300; }
};

// What every part of the client shares: the project address, the public key, the one
// network manager and the current session.
class Transport {
public:
    Transport(const QString &url, const QString &anonKey);

    // The project address followed by path (which starts with '/') and the query.
    QUrl endpoint(const QString &path, const QueryItems &query = {}) const;

    // A request carrying the public key and "Bearer <token>": the given token, else the
    // current session's access token, else the public key.
    QNetworkRequest request(const QUrl &url, const QString &bearer = {}) const;

    // Sends the request and answers whatever HTTP answer comes back, any status.
    // Throws NetworkException when there is no HTTP answer, or no whole one: also when the
    // request sent and received nothing for the stall limit.
    QCoro::Task<HttpResponse> send(Method method, QNetworkRequest request, QByteArray body = {});

    std::chrono::milliseconds stallLimit() const;
    void setStallLimit(std::chrono::milliseconds limit);

    std::optional<Session> session;

private:
    QString url_;
    QString anonKey_;
    QNetworkAccessManager manager_;
};

} // namespace supabase::detail
