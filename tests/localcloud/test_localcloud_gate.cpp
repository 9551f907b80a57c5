// The release gate function and the control surface that tests steer it with: raw answers,
// route delays and failures, token lifetime, reset.

#include <QElapsedTimer>

#include "cloud_test_util.h"

class TestLocalCloudGate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(cloud.start(), qPrintable(cloud.errorString()));
    }

    void init()
    {
        QCOMPARE(cloud.control("reset", "{}").status, 200);
    }

    void defaultGateLetsTheCurrentVersionThrough()
    {
        const auto reply = gate();
        QCOMPARE(reply.status, 200);
        const Json answer = bodyJson(reply);
        JCOMPARE(answer["success"], true);
        QCOMPARE(keysOf(answer["data"]), (std::vector<std::string>{"latestVersion", "minSupportedVersion", "downloadUrl",
                                                                   "noticeTitle", "noticeBody", "noticeActive"}));
        JCOMPARE(answer["data"]["latestVersion"], "1.0.3");
        JCOMPARE(answer["data"]["noticeActive"], false);
    }

    void controlSetsTheAnswerVerbatim_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("blocking") << QByteArray(
            R"({"success":true,"data":{"latestVersion":"1.1.0","minSupportedVersion":"1.0.4","downloadUrl":"https:\/\/example.invalid/d","noticeTitle":"점검","noticeBody":"본문","noticeActive":true}})");
        QTest::newRow("refused") << QByteArray(R"({"success":false,"data":{"latestVersion":"9.9.9"}})");
        QTest::newRow("odd types") << QByteArray(R"({"success":true,"data":{"latestVersion":2,"minSupportedVersion":1.5,"noticeActive":"true"}})");
        QTest::newRow("data not an object") << QByteArray(R"({"success":true,"data":[1,2]})");
        QTest::newRow("not an object") << QByteArray(R"("just text")");
    }

    void controlSetsTheAnswerVerbatim()
    {
        QFETCH(QByteArray, answer);
        QCOMPARE(cloud.control("release-gate", answer).status, 200);
        const auto reply = gate();
        QCOMPARE(reply.status, 200);
        // Same values, same key order, same number types.
        JCOMPARE(bodyJson(reply).dump(), Json::parse(answer.toStdString()).dump());
    }

    void resetRestoresTheDefaultAnswer()
    {
        cloud.control("release-gate", R"({"success":false})");
        cloud.control("reset", "{}");
        JCOMPARE(bodyJson(gate())["success"], true);
    }

    void platformIsChecked()
    {
        JCOMPARE(bodyJson(rpc(cloud, "get_app_release_gate", {{"p_platform", "windows"}}))["success"], false);
        const auto missing = rpc(cloud, "get_app_release_gate", Json::object());
        QCOMPARE(missing.status, 400);
        QVERIFY(bodyJson(missing)["message"].is_string());
        QCOMPARE(rpc(cloud, "no_such_function", Json::object()).status, 404);
    }

    void routeDelayHoldsTheAnswerForTheArmedCallsOnly()
    {
        QCOMPARE(arm({{"path", "/rest/v1/rpc/get_app_release_gate"}, {"delayMs", 1200}, {"times", 1}}).status, 200);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(gate().status, 200);
        QVERIFY2(timer.elapsed() >= 1200, qPrintable(QString::number(timer.elapsed())));
        timer.restart();
        QCOMPARE(gate().status, 200);
        QVERIFY(timer.elapsed() < 1000);
    }

    void routeFailureAnswersTheStatusAndBody()
    {
        QCOMPARE(arm({{"path", "/rest/v1/rpc/get_app_release_gate"}, {"failStatus", 503}, {"times", 2},
                      {"body", {{"message", "maintenance"}}}})
                     .status,
                 200);
        for (int i = 0; i < 2; ++i) {
            const auto failed = gate();
            QCOMPARE(failed.status, 503);
            JCOMPARE(bodyJson(failed), Json({{"message", "maintenance"}}));
        }
        QCOMPARE(gate().status, 200);
    }

    // What networks and servers do to a call, as the app's fault suite arms them.
    void routeFaultShapes_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("500 with JSON") << QByteArray(R"({"failStatus":500,"body":{"message":"boom"}})") << 500
                                       << QByteArray("application/json") << QByteArray(R"({"message":"boom"})");
        QTest::newRow("500 with a page")
            << QByteArray(R"({"failStatus":500,"rawBody":"<html><body>Bad gateway</body></html>","contentType":"text/html"})")
            << 500 << QByteArray("text/html") << QByteArray("<html><body>Bad gateway</body></html>");
        // Escaped strings, not raw ones: an unbalanced brace in a raw string trips up moc.
        QTest::newRow("200 with broken JSON") << QByteArray("{\"failStatus\":200,\"rawBody\":\"{\\\"success\\\":tr\"}") << 200
                                              << QByteArray("application/json") << QByteArray("{\"success\":tr");
        QTest::newRow("empty 200") << QByteArray(R"({"failStatus":200,"rawBody":""})") << 200
                                   << QByteArray("application/json") << QByteArray();
    }

    void routeFaultShapes()
    {
        QFETCH(QByteArray, rule);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        Json armed = Json::parse(rule.toStdString());
        armed["path"] = "/rest/v1/rpc/get_app_release_gate";
        armed["times"] = 1;
        QCOMPARE(arm(armed).status, 200);
        const auto failed = gate();
        QCOMPARE(failed.status, status);
        QCOMPARE(failed.header("Content-Type"), contentType);
        QCOMPARE(failed.body, body);
        QCOMPARE(gate().status, 200);
    }

    // The headers promise the whole body; half of it comes, then the connection ends.
    void routeFaultCutsTheBodyHalfWay()
    {
        const Json body = {{"success", true}, {"data", {{"latestVersion", "1.0.3"}, {"noticeBody", std::string(40, 'n')}}}};
        QCOMPARE(arm({{"path", "/rest/v1/rpc/get_app_release_gate"}, {"failStatus", 200}, {"body", body}, {"cutBody", true},
                      {"times", 1}})
                     .status,
                 200);
        const QByteArray params = R"({"p_platform":"macos"})";
        const RawAnswer answer = readRawAnswer(cloud.raw(
            "POST /rest/v1/rpc/get_app_release_gate HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(cloud.port())
            + "\r\napikey: " + keyOf(cloud) + "\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(params.size()) + "\r\n\r\n" + params));
        const QByteArray whole = dump(body);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.header("Content-Length").toInt(), whole.size());
        QCOMPARE(answer.body, whole.left(whole.size() / 2));
        QCOMPARE(gate().status, 200);
    }

    // A client keeps its connection after a failed answer; the request's body must not be
    // left on it to spoil the next request.
    void aFailedAnswerLeavesTheConnectionUsable()
    {
        QCOMPARE(arm({{"path", "/rest/v1/rpc/get_app_release_gate"}, {"failStatus", 503}, {"times", 1}}).status, 200);
        QNetworkAccessManager manager;
        auto send = [&] {
            QNetworkRequest request(QUrl(cloud.baseUrl() + "/rest/v1/rpc/get_app_release_gate"));
            for (const auto &[name, value] : clientHeaders(cloud))
                request.setRawHeader(name, value);
            // Larger than what the server reads along with the headers.
            QNetworkReply *reply = manager.post(request, dump({{"p_platform", "macos"}, {"padding", std::string(16000, 'p')}}));
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            loop.exec();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            delete reply;
            return status;
        };
        QCOMPARE(send(), 503);
        QCOMPARE(send(), 200);
        QCOMPARE(send(), 200);
    }

    void routeFaultWithoutTimesLastsUntilReset()
    {
        arm({{"path", "/rest/v1/rpc/get_app_release_gate"}, {"failStatus", 500}});
        QCOMPARE(gate().status, 500);
        QCOMPARE(gate().status, 500);
        cloud.control("reset", "{}");
        QCOMPARE(gate().status, 200);
    }

    void controlRejectsBadInput_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("route without path") << "route" << QByteArray(R"({"delayMs":10})");
        QTest::newRow("route relative path") << "route" << QByteArray(R"({"path":"rest/v1"})");
        QTest::newRow("route negative delay") << "route" << QByteArray(R"({"path":"/x","delayMs":-1})");
        QTest::newRow("route bad status") << "route" << QByteArray(R"({"path":"/x","failStatus":42})");
        QTest::newRow("route status as text") << "route" << QByteArray(R"({"path":"/x","failStatus":"500"})");
        QTest::newRow("gate not json") << "release-gate" << QByteArray("{oops");
        QTest::newRow("ttl zero") << "token-ttl" << QByteArray(R"({"seconds":0})");
        QTest::newRow("ttl text") << "token-ttl" << QByteArray(R"({"seconds":"5"})");
        QTest::newRow("ttl beyond ten years") << "token-ttl" << QByteArray(R"({"seconds":315360001})");
        QTest::newRow("ttl of the largest integer") << "token-ttl" << QByteArray(R"({"seconds":9223372036854775807})");
        QTest::newRow("ttl beyond the largest integer") << "token-ttl" << QByteArray(R"({"seconds":18446744073709551615})");
        QTest::newRow("audio ttl of the largest integer") << "audio-url-ttl"
                                                          << QByteArray(R"({"seconds":9223372036854775807})");
        QTest::newRow("allowance of the largest integer")
            << "usage" << QByteArray(R"({"email":"demo@corvanta.test","freeUsedSeconds":9223372036854775807})");
        QTest::newRow("failed payments of the largest integer")
            << "membership" << QByteArray(R"({"email":"demo@corvanta.test","paymentFailedCount":9223372036854775807})");
        QTest::newRow("route raw body not text") << "route" << QByteArray(R"({"path":"/x","failStatus":500,"rawBody":1})");
        QTest::newRow("route raw body and body") << "route"
                                                 << QByteArray(R"({"path":"/x","failStatus":500,"rawBody":"","body":{}})");
        QTest::newRow("route empty content type") << "route"
                                                  << QByteArray(R"({"path":"/x","failStatus":500,"contentType":""})");
        QTest::newRow("route cut as text") << "route" << QByteArray(R"({"path":"/x","failStatus":500,"cutBody":"yes"})");
        QTest::newRow("route not an object") << "route" << QByteArray(R"([{"path":"/x","cutBody":true}])");
        QTest::newRow("route cut without failure") << "route" << QByteArray(R"({"path":"/x","cutBody":true})");
        QTest::newRow("route cut of nothing") << "route"
                                              << QByteArray(R"({"path":"/x","failStatus":200,"rawBody":"","cutBody":true})");
    }

    void controlRejectsBadInput()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, body);
        const auto reply = cloud.control(name, body);
        QCOMPARE(reply.status, 400);
        JCOMPARE(bodyJson(reply)["success"], false);
    }

    // A long lifetime that still fits is taken and answered in full.
    void tenYearLifetimeIsTaken()
    {
        QCOMPARE(cloud.control("token-ttl", R"({"seconds":315360000})").status, 200);
        const Json session = demoSession(cloud);
        JCOMPARE(session["expires_in"], 315360000);
        QCOMPARE(cloud.request("GET", "/auth/v1/user", {}, clientHeaders(cloud, tokenOf(session))).status, 200);
    }

    void tokenLifetimeIsControlled()
    {
        QCOMPARE(cloud.control("token-ttl", R"({"seconds":1})").status, 200);
        const Json session = demoSession(cloud);
        JCOMPARE(session["expires_in"], 1);
        QTest::qWait(2100);
        QCOMPARE(cloud.request("GET", "/auth/v1/user", {}, clientHeaders(cloud, tokenOf(session))).status, 403);
        // The refresh token outlives its access token.
        const auto refreshed = cloud.request("POST", "/auth/v1/token?grant_type=refresh_token",
                                             dump({{"refresh_token", session["refresh_token"]}}), clientHeaders(cloud));
        QCOMPARE(refreshed.status, 200);
        cloud.control("reset", "{}");
        JCOMPARE(demoSession(cloud)["expires_in"], 3600);
    }

private:
    LocalCloudProcess::Reply gate() { return rpc(cloud, "get_app_release_gate", {{"p_platform", "macos"}}); }
    LocalCloudProcess::Reply arm(const Json &rule) { return cloud.control("route", dump(rule)); }

    LocalCloudProcess cloud;
};

QTEST_GUILESS_MAIN(TestLocalCloudGate)
#include "test_localcloud_gate.moc"
