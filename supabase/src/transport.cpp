#include "transport.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QPointer>

#include <QCoro/QCoroNetworkReply>

#include "log.h"
#include "supabase/errors.h"

namespace supabase::detail {

Transport::Transport(const QString &url, const QString &anonKey) : url_(url), anonKey_(anonKey)
{
    while (url_.endsWith(u'/'))
        url_.chop(1);
}

QUrl Transport::endpoint(const QString &path, const QueryItems &query) const
{
    QString text = url_ + path;
    if (!query.empty())
        text += u'?' + encodeQuery(query);
    return QUrl(text);
}

QNetworkRequest Transport::request(const QUrl &url, const QString &bearer) const
{
    QString token = bearer;
    if (token.isEmpty())
        token = session ? QString::fromStdString(session->accessToken) : anonKey_;
    QNetworkRequest request(url);
    request.setRawHeader("apikey", anonKey_.toUtf8());
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    return request;
}

std::chrono::milliseconds Transport::stallLimit() const
{
    return std::chrono::milliseconds(manager_.transferTimeout());
}

void Transport::setStallLimit(std::chrono::milliseconds limit)
{
    // Qt restarts this timer whenever bytes go out or come in, and aborts the reply when it
    // runs out: a slow transfer that keeps moving is never cut.
    manager_.setTransferTimeout(static_cast<int>(limit.count()));
}

QCoro::Task<HttpResponse> Transport::send(Method method, QNetworkRequest request, QByteArray body)
{
    QNetworkReply *started = nullptr;
    switch (method) {
    case Method::Get:
        started = manager_.get(request);
        break;
    case Method::Post:
        started = manager_.post(request, body);
        break;
    case Method::Put:
        started = manager_.put(request, body);
        break;
    }
    // The manager owns its replies; if it goes away first the pointer turns null.
    QPointer<QNetworkReply> reply(started);
    co_await started;
    const QString path = request.url().path();
    if (!reply) {
        qCWarning(lcClient) << "request abandoned:" << path;
        throw NetworkException("The request was abandoned");
    }
    reply->deleteLater();

    // Nothing else aborts the manager's replies: a cancelled one made no progress for the stall
    // limit (later Qt versions call that a time-out), whether or not an answer had begun.
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError) {
        qCWarning(lcClient) << "no progress for" << manager_.transferTimeout() << "ms:" << path;
        // Qt's own words, so that Qt's catalogs translate them like the transport's other
        // descriptions.
        throw NetworkException(
            QCoreApplication::translate("QNativeSocketEngine", "Network operation timed out").toStdString());
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        qCWarning(lcClient) << "no answer:" << path << reply->error();
        throw NetworkException(reply->errorString().toStdString());
    }
    // A connection lost after the status line leaves a partial body: that is no answer either.
    if (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ProxyConnectionRefusedError) {
        qCWarning(lcClient) << "answer broke off:" << path << reply->error();
        throw NetworkException(reply->errorString().toStdString());
    }
    qCDebug(lcClient) << path << "answered" << status.toInt();
    HttpResponse response;
    response.status = status.toInt();
    response.body = reply->readAll();
    response.reasonPhrase =
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
    co_return response;
}

} // namespace supabase::detail
