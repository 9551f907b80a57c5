#include "cloud_faults.h"

#include <QJsonObject>
#include <QTest>

#include "signin_harness.h"

namespace {

QJsonObject serverErrorJson()
{
    return {{"failStatus", 500}, {"body", QJsonObject{{"message", injectedServerMessage()}}}};
}

QJsonObject routeBody(CloudFault fault, const FaultTiming &timing)
{
    switch (fault) {
    case CloudFault::ServerErrorJson:
    case CloudFault::ExpiredTokenRefreshFails:
        return serverErrorJson();
    case CloudFault::ServerErrorHtml:
        return {{"failStatus", 500},
                {"rawBody", "<html><head><title>500 Internal Server Error</title></head>"
                            "<body><h1>Internal Server Error</h1></body></html>"},
                {"contentType", "text/html; charset=utf-8"}};
    case CloudFault::MalformedJson:
        return {{"failStatus", 200}, {"rawBody", "{\"success\": tr"}};
    case CloudFault::EmptyOk:
        return {{"failStatus", 200}, {"rawBody", ""}};
    case CloudFault::Slow: {
        QJsonObject body = timing.slowFails ? serverErrorJson() : QJsonObject{};
        body.insert("delayMs", timing.delayMs);
        return body;
    }
    case CloudFault::CutMidBody:
        return {{"failStatus", 200},
                {"body", QJsonObject{{"success", true}, {"message", "절반만 도착하는 응답입니다."}}},
                {"cutBody", true}};
    case CloudFault::RefreshRefused:
        return {{"failStatus", 400},
                {"body", QJsonObject{{"code", 400},
                                     {"error_code", "refresh_token_not_found"},
                                     {"msg", "Invalid Refresh Token: Refresh Token Not Found"}}}};
    }
    return {};
}

} // namespace

const QList<CloudFault> &networkFaults()
{
    static const QList<CloudFault> faults{CloudFault::ServerErrorJson, CloudFault::ServerErrorHtml,
                                          CloudFault::MalformedJson,   CloudFault::EmptyOk,
                                          CloudFault::Slow,            CloudFault::CutMidBody,
                                          CloudFault::ExpiredTokenRefreshFails};
    return faults;
}

QString faultName(CloudFault fault)
{
    switch (fault) {
    case CloudFault::ServerErrorJson:
        return QStringLiteral("500 json");
    case CloudFault::ServerErrorHtml:
        return QStringLiteral("500 html");
    case CloudFault::MalformedJson:
        return QStringLiteral("malformed 200");
    case CloudFault::EmptyOk:
        return QStringLiteral("empty 200");
    case CloudFault::Slow:
        return QStringLiteral("slow");
    case CloudFault::CutMidBody:
        return QStringLiteral("cut mid-body");
    case CloudFault::ExpiredTokenRefreshFails:
        return QStringLiteral("expired token, refresh fails");
    case CloudFault::RefreshRefused:
        return QStringLiteral("refresh refused");
    }
    return {};
}

QString injectedServerMessage()
{
    return QStringLiteral("서버에 일시적인 문제가 생겼습니다.");
}

bool injectCloudFault(CloudFault fault, const QString &path, const FaultTiming &timing)
{
    const bool onRefresh = fault == CloudFault::ExpiredTokenRefreshFails || fault == CloudFault::RefreshRefused;
    QJsonObject body = routeBody(fault, timing);
    body.insert("path", onRefresh ? refreshPath : path);
    if (timing.times > 0)
        body.insert("times", timing.times);
    return e2e_cloud::control(QStringLiteral("/__control/route"), body);
}

bool shortLivedTokens()
{
    // Well inside the client's margin, yet long enough that a call sent on a busy machine right
    // after its refresh still finds its token good.
    return e2e_cloud::control(QStringLiteral("/__control/token-ttl"), {{"seconds", 10}});
}

bool clearCloudFaults()
{
    return e2e_cloud::control(QStringLiteral("/__control/reset"), {});
}

QString checkSight(const SignInHarness &app, const ExpectedSight &expected, int limitMs)
{
    if (expected.silent()) {
        const bool spoke = QTest::qWaitFor([&app] { return !app.dialogs().isEmpty(); }, limitMs);
        return spoke ? QStringLiteral("expected silence, saw: ") + app.describe() : QString();
    }
    if (!QTest::qWaitFor([&] { return !app.dialogs().isEmpty(); }, limitMs))
        return QStringLiteral("no dialog \"%1\": ").arg(expected.title) + app.describe();
    const auto dialogs = app.dialogs();
    const auto &shown = dialogs.first();
    const bool messageMatches = expected.message.isEmpty()
                                    ? !shown.message.isEmpty() && !shown.message.contains(QStringLiteral("Exception: "))
                                    : shown.message == expected.message;
    if (dialogs.size() != 1 || shown.title != expected.title || !messageMatches)
        return QStringLiteral("expected one dialog \"%1\" / \"%2\", saw: ").arg(expected.title, expected.message) +
               app.describe();
    return {};
}
