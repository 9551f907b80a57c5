// Membership: checkout page, plan change preview and confirmation, cancel, refund, resume,
// period end; and the status functions the workspace reads.

#include <QDateTime>
#include <QRegularExpression>

#include "cloud_test_util.h"

namespace {

const std::string kDemo = "demo@corvanta.test";

std::string isoIn(qint64 seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(seconds).toString(Qt::ISODateWithMs).toStdString();
}

} // namespace

class TestLocalCloudMembership : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(cloud.start(), qPrintable(cloud.errorString()));
        token = tokenOf(demoSession(cloud));
    }

    void init()
    {
        setMembership({{"plan", "none"}, {"status", "inactive"}, {"cancelAtPeriodEnd", false}, {"periodStartedAt", nullptr},
                       {"periodEndsAt", nullptr}, {"refundUntil", nullptr}, {"hasUsageAfterPayment", false}});
    }

    void statusFunctionsAnswerForTheCaller()
    {
        const Json billing = status("get_my_membership_billing_status");
        QCOMPARE(keysOf(billing["data"]),
                 (std::vector<std::string>{"plan", "status", "provider", "currentPeriodStartedAt", "currentPeriodEndsAt",
                                           "cancelAtPeriodEnd", "paymentFailedCount", "refundUntil", "hasUsageAfterPayment",
                                           "canRefund", "actionLabel", "refundStatus", "dataDeletionAt"}));
        JCOMPARE(billing["data"]["actionLabel"], "맴버쉽 결제");
        const Json usage = status("get_my_ai_usage_status");
        JCOMPARE(usage["data"]["hasActiveMembership"], false);
        QVERIFY(usage["data"]["freeTotalSeconds"].is_number_integer());
        const Json quota = status("get_my_cloud_storage_quota");
        QCOMPARE(keysOf(quota["data"]), (std::vector<std::string>{"plan", "quotaBytes", "usedBytes", "membershipEndsAt"}));
        JCOMPARE(quota["data"]["quotaBytes"], 104857600);

        QCOMPARE(rpc(cloud, "get_my_membership_billing_status", Json::object()).status, 401);
    }

    void registeredRecorder()
    {
        QCOMPARE(cloud.control("device", dump({{"email", kDemo}, {"productName", "AI Quillon"}, {"serialNumber", "CVQ-1"}})).status, 200);
        JCOMPARE(bodyJson(rpc(cloud, "get_my_quillon", Json::object(), token)),
                 Json({{"productName", "AI Quillon"}, {"serialNumber", "CVQ-1"}, {"registeredAt", bodyJson(rpc(cloud, "get_my_quillon", Json::object(), token))["registeredAt"]}}));
        cloud.control("device", dump({{"email", kDemo}, {"remove", true}}));
        const auto none = rpc(cloud, "get_my_quillon", Json::object(), token);
        QCOMPARE(none.status, 200);
        QCOMPARE(none.body.trimmed(), QByteArray("null"));
    }

    void checkoutPageActivatesAndReturnsToTheApplication()
    {
        const Json started = call("stripe-checkout", {{"plan", "monthly"}});
        JCOMPARE(started["action"], "checkout");
        const QString url = QString::fromStdString(started["url"]);
        QVERIFY(url.startsWith(cloud.baseUrl() + "/checkout/"));
        const QString path = url.mid(cloud.baseUrl().size());
        const auto page = cloud.request("GET", path);
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("₩5,900"));

        const auto paid = cloud.request("POST", path + "/pay", {}, {{"Content-Type", "application/x-www-form-urlencoded"}});
        QCOMPARE(paid.status, 303);
        QVERIFY(paid.header("Location").startsWith("corvantaai://payment-return"));
        QCOMPARE(cloud.request("POST", path + "/pay").status, 404);   // a session pays once

        const Json billing = status("get_my_membership_billing_status")["data"];
        JCOMPARE(billing["status"], "active");
        JCOMPARE(billing["plan"], "monthly");
        JCOMPARE(billing["canRefund"], true);
        JCOMPARE(billing["actionLabel"], "취소 및 환불");
        JCOMPARE(status("get_my_ai_usage_status")["data"]["unlimited"], true);
        JCOMPARE(call("sync-membership", nullptr)["status"], "active");

        // A paying member is offered the plan change instead of a second checkout.
        const Json again = call("stripe-checkout", {{"plan", "monthly"}});
        JCOMPARE(again["action"], "preview");
        QVERIFY(again["url"].is_null());
    }

    void cancelledCheckoutChangesNothing()
    {
        const QString path = QString::fromStdString(call("stripe-checkout", {{"plan", "annual"}})["url"]).mid(cloud.baseUrl().size());
        QVERIFY(cloud.request("GET", path).body.contains("₩60,180"));
        const auto cancelled = cloud.request("POST", path + "/cancel");
        QCOMPARE(cancelled.status, 303);
        QVERIFY(cancelled.header("Location").contains("payment-return"));
        JCOMPARE(status("get_my_membership_billing_status")["data"]["status"], "inactive");
        QCOMPARE(cloud.request("GET", "/checkout/00000000000000000000000000000000").status, 404);
    }

    void planChangeQuotesTheRemainingPeriodAndRefusesAStaleAmount()
    {
        // Half of a 30-day month left: a credit of half the monthly price.
        setMembership({{"plan", "monthly"}, {"status", "active"}, {"periodStartedAt", isoIn(-15 * 86400)},
                       {"periodEndsAt", isoIn(15 * 86400)}});
        const Json preview = call("stripe-checkout", {{"plan", "annual"}, {"action", "preview"}});
        JCOMPARE(preview["action"], "preview");
        const Json &data = preview["data"];
        QVERIFY(std::abs(data["prorationCents"].get<qint64>() + 2950) <= 1);
        JCOMPARE(data["newPriceKrw"], 60180);
        QCOMPARE(data["immediateChargeCents"].get<qint64>(), 60180 + data["prorationCents"].get<qint64>());
        JCOMPARE(data["currentPlan"], "monthly");

        const auto stale = function(cloud, "stripe-checkout",
                                    {{"plan", "annual"}, {"action", "confirm"}, {"confirmed", true},
                                     {"expectedProrationCents", data["prorationCents"].get<qint64>() - 100}},
                                    token);
        QCOMPARE(stale.status, 409);
        QVERIFY(!bodyJson(stale)["message"].get<std::string>().empty());
        const Json switched = call("stripe-checkout", {{"plan", "annual"}, {"action", "confirm"}, {"confirmed", true},
                                                       {"expectedProrationCents", data["prorationCents"]}});
        JCOMPARE(switched["action"], "switched");
        JCOMPARE(status("get_my_membership_billing_status")["data"]["plan"], "annual");
        // Annual members have nothing to switch to.
        JCOMPARE(call("stripe-checkout", {{"plan", "annual"}, {"action", "preview"}})["success"], false);
    }

    void checkoutInputIsValidated_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no plan") << QByteArray("{}");
        QTest::newRow("unknown plan") << QByteArray(R"({"plan":"lifetime"})");
        QTest::newRow("unknown action") << QByteArray(R"({"plan":"annual","action":"refund_everyone"})");
        QTest::newRow("confirm without consent") << QByteArray(R"({"plan":"annual","action":"confirm","expectedProrationCents":0})");
        QTest::newRow("confirm with text amount") << QByteArray(R"({"plan":"annual","action":"confirm","confirmed":true,"expectedProrationCents":"0"})");
    }

    void checkoutInputIsValidated()
    {
        QFETCH(QByteArray, body);
        const auto reply = cloud.request("POST", "/functions/v1/stripe-checkout", body, clientHeaders(cloud, token));
        QCOMPARE(reply.status, 400);
        JCOMPARE(bodyJson(reply)["success"], false);
    }

    void cancelRefundsInsideTheWindowAndSchedulesOtherwise()
    {
        setMembership({{"plan", "monthly"}, {"status", "active"}, {"periodStartedAt", isoIn(-86400)},
                       {"periodEndsAt", isoIn(29 * 86400)}, {"refundUntil", isoIn(6 * 86400)}});
        JCOMPARE(call("stripe-cancel", nullptr)["action"], "refunded");
        JCOMPARE(status("get_my_membership_billing_status")["data"]["status"], "inactive");
        JCOMPARE(call("stripe-cancel", nullptr)["success"], false);

        setMembership({{"plan", "monthly"}, {"status", "active"}, {"periodStartedAt", isoIn(-86400)},
                       {"periodEndsAt", isoIn(29 * 86400)}, {"refundUntil", isoIn(6 * 86400)}, {"hasUsageAfterPayment", true}});
        JCOMPARE(status("get_my_membership_billing_status")["data"]["actionLabel"], "맴버쉽 해제");
        JCOMPARE(call("stripe-cancel", nullptr)["action"], "cancel_scheduled");
        const Json scheduled = status("get_my_membership_billing_status")["data"];
        JCOMPARE(scheduled["status"], "active");
        JCOMPARE(scheduled["cancelAtPeriodEnd"], true);
        JCOMPARE(scheduled["actionLabel"], "맴버쉽 재갱신");
        JCOMPARE(call("stripe-resume", nullptr)["action"], "resumed");
        JCOMPARE(status("get_my_membership_billing_status")["data"]["cancelAtPeriodEnd"], false);
        JCOMPARE(call("stripe-resume", nullptr)["success"], false);
    }

    void periodEndEndsACancelledMembershipAndRenewsOthers()
    {
        setMembership({{"plan", "monthly"}, {"status", "active"}, {"periodStartedAt", isoIn(-31 * 86400)},
                       {"periodEndsAt", isoIn(-86400)}, {"cancelAtPeriodEnd", true}});
        JCOMPARE(call("sync-membership", nullptr)["status"], "inactive");

        setMembership({{"plan", "monthly"}, {"status", "active"}, {"periodStartedAt", isoIn(-31 * 86400)},
                       {"periodEndsAt", isoIn(-86400)}, {"cancelAtPeriodEnd", false}});
        JCOMPARE(call("sync-membership", nullptr)["status"], "active");
        const Json billing = status("get_my_membership_billing_status")["data"];
        QVERIFY(billing["currentPeriodEndsAt"].get<std::string>() > isoIn(0));
    }

    void controlRejectsUnknownFields()
    {
        QCOMPARE(cloud.control("membership", dump({{"email", kDemo}, {"plan; DROP TABLE users", "x"}})).status, 400);
        QCOMPARE(cloud.control("membership", dump({{"email", kDemo}, {"cancelAtPeriodEnd", "yes"}})).status, 400);
        QCOMPARE(cloud.control("usage", dump({{"email", "nobody@corvanta.test"}, {"freeNoteUsedCount", 1}})).status, 404);
        QCOMPARE(cloud.control("usage", dump({{"email", kDemo}, {"freeNoteUsedCount", -1}})).status, 400);
    }

private:
    void setMembership(Json fields)
    {
        fields["email"] = kDemo;
        const auto reply = cloud.control("membership", dump(fields));
        if (reply.status != 200)
            qFatal("membership control failed: %s", reply.body.constData());
    }

    Json status(const QString &name)
    {
        return bodyJson(rpc(cloud, name, Json::object(), token));
    }

    Json call(const QString &name, const Json &body)
    {
        const auto reply = function(cloud, name, body, token);
        if (reply.status != 200)
            qWarning("%s answered %d: %s", qPrintable(name), reply.status, reply.body.constData());
        return bodyJson(reply);
    }

    LocalCloudProcess cloud{QStringList{"--seed-demo", "none"}};
    QByteArray token;
};

QTEST_GUILESS_MAIN(TestLocalCloudMembership)
#include "test_localcloud_membership.moc"
