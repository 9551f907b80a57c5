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
        setMembership({{"plan", "none"}, {"status", "inactive"}, {"provider", "stripe"}, {"cancelAtPeriodEnd", false},
                       {"periodStartedAt", nullptr}, {"periodEndsAt", nullptr}, {"refundUntil", nullptr},
                       {"hasUsageAfterPayment", false}, {"refundStatus", "none"}});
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
        QCOMPARE(paid.header("Location"), QByteArray("corvantaai://payment-return?status=success&plan=monthly"));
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
        QCOMPARE(cancelled.header("Location"), QByteArray("corvantaai://payment-return?status=cancel&plan=annual"));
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

    void secondPaymentPageDoesNotChargeAMemberAgain()
    {
        const QString first = checkoutPath("monthly");
        const QString second = checkoutPath("annual");   // opened before the first was paid
        QCOMPARE(cloud.request("POST", first + "/pay").status, 303);
        const Json paid = status("get_my_membership_billing_status")["data"];

        const auto again = cloud.request("POST", second + "/pay");
        QCOMPARE(again.status, 409);
        QVERIFY(again.header("Location").isEmpty());
        JCOMPARE(status("get_my_membership_billing_status")["data"], paid);
        QCOMPARE(cloud.request("POST", second + "/pay").status, 404);   // that page is finished too
    }

    void actionsLeaveTheStateTheStatusCardReads_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("before");     // membership control fields
        QTest::addColumn<QByteArray>("billing");    // expected billing fields
        QTest::addColumn<QByteArray>("usage");      // expected usage fields
        QTest::addColumn<int>("periodDays");        // expected length of the current period, 0 for none

        const auto fields = [](const Json &json) { return dump(json); };
        const Json monthlyInWindow = {{"plan", "monthly"}, {"status", "active"}, {"periodStartedAt", isoIn(-86400)},
                                      {"periodEndsAt", isoIn(29 * 86400)}, {"refundUntil", isoIn(6 * 86400)}};
        Json monthlyPastWindow = monthlyInWindow;
        monthlyPastWindow["refundUntil"] = isoIn(-86400);
        Json monthlyCancelling = monthlyPastWindow;
        monthlyCancelling["cancelAtPeriodEnd"] = true;
        Json monthlyHalfUsed = monthlyPastWindow;
        monthlyHalfUsed["periodStartedAt"] = isoIn(-15 * 86400);
        monthlyHalfUsed["periodEndsAt"] = isoIn(15 * 86400);

        QTest::newRow("pay monthly") << "pay" << fields(Json::object())
                                     << fields({{"status", "active"}, {"plan", "monthly"}, {"cancelAtPeriodEnd", false},
                                                {"canRefund", true}, {"actionLabel", "취소 및 환불"}})
                                     << fields({{"hasActiveMembership", true}, {"unlimited", true}, {"membershipPlan", "monthly"}})
                                     << 30;
        QTest::newRow("switch to annual") << "switch" << fields(monthlyHalfUsed)
                                          << fields({{"status", "active"}, {"plan", "annual"}, {"cancelAtPeriodEnd", false}})
                                          << fields({{"hasActiveMembership", true}, {"membershipPlan", "annual"}}) << 365;
        QTest::newRow("refund") << "cancel" << fields(monthlyInWindow)
                                << fields({{"status", "inactive"}, {"plan", "none"}, {"canRefund", false},
                                           {"actionLabel", "맴버쉽 결제"}, {"refundStatus", "refunded"}})
                                << fields({{"hasActiveMembership", false}, {"unlimited", false}, {"membershipPlan", "none"},
                                           {"membershipEndsAt", nullptr}})
                                << 0;
        QTest::newRow("cancel at period end") << "cancel" << fields(monthlyPastWindow)
                                              << fields({{"status", "active"}, {"cancelAtPeriodEnd", true}, {"canRefund", false},
                                                         {"actionLabel", "맴버쉽 재갱신"}})
                                              << fields({{"hasActiveMembership", true}, {"membershipPlan", "monthly"}}) << 30;
        QTest::newRow("resume") << "resume" << fields(monthlyCancelling)
                                << fields({{"status", "active"}, {"cancelAtPeriodEnd", false}, {"actionLabel", "맴버쉽 해제"}})
                                << fields({{"hasActiveMembership", true}}) << 30;
    }

    void actionsLeaveTheStateTheStatusCardReads()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, billing);
        QFETCH(QByteArray, usage);
        QFETCH(int, periodDays);
        setMembership(Json::parse(before.toStdString()));
        status("get_my_membership_billing_status");   // what the application shows before it acts

        if (action == "pay") {
            QCOMPARE(cloud.request("POST", checkoutPath("monthly") + "/pay").status, 303);
        } else if (action == "switch") {
            const Json preview = call("stripe-checkout", {{"plan", "annual"}, {"action", "preview"}});
            JCOMPARE(call("stripe-checkout", {{"plan", "annual"}, {"action", "confirm"}, {"confirmed", true},
                                              {"expectedProrationCents", preview["data"]["prorationCents"]}})["action"],
                     "switched");
        } else {
            JCOMPARE(call(action == "cancel" ? "stripe-cancel" : "stripe-resume", nullptr)["success"], true);
        }

        const Json billingNow = status("get_my_membership_billing_status")["data"];
        const Json usageNow = status("get_my_ai_usage_status")["data"];
        for (const auto &[actual, expected] : {std::pair{billingNow, billing}, std::pair{usageNow, usage}}) {
            const Json wanted = Json::parse(expected.toStdString());
            for (const auto &[key, value] : wanted.items())
                QVERIFY2(actual[key] == value, (key + ": " + actual[key].dump()).c_str());
        }
        JCOMPARE(call("sync-membership", nullptr)["status"], billingNow["status"]);
        const Json quota = status("get_my_cloud_storage_quota")["data"];
        JCOMPARE(quota["quotaBytes"], billingNow["status"] == "active" ? 10737418240LL : 104857600LL);
        if (periodDays > 0) {
            const auto start = QDateTime::fromString(QString::fromStdString(billingNow["currentPeriodStartedAt"]), Qt::ISODateWithMs);
            const auto end = QDateTime::fromString(QString::fromStdString(billingNow["currentPeriodEndsAt"]), Qt::ISODateWithMs);
            QCOMPARE(qRound(start.secsTo(end) / 86400.0), periodDays);
            JCOMPARE(usageNow["membershipEndsAt"], billingNow["currentPeriodEndsAt"]);
        }
    }

    void planChangeQuotedBeforeTheAmountMovedIsRefused()
    {
        setMembership({{"plan", "monthly"}, {"status", "active"}, {"periodStartedAt", isoIn(-10 * 86400)},
                       {"periodEndsAt", isoIn(20 * 86400)}});
        QCOMPARE(cloud.control("proration", dump({{"email", kDemo}, {"prorationCents", -100}})).status, 400);   // none pending
        const Json preview = call("stripe-checkout", {{"plan", "annual"}, {"action", "preview"}})["data"];
        const Json before = status("get_my_membership_billing_status")["data"];

        // The amount moves behind the application's back; its quote is now stale.
        QCOMPARE(cloud.control("proration", dump({{"email", kDemo}, {"prorationCents", -1234}})).status, 200);
        const auto stale = function(cloud, "stripe-checkout",
                                    {{"plan", "annual"}, {"action", "confirm"}, {"confirmed", true},
                                     {"expectedProrationCents", preview["prorationCents"]}},
                                    token);
        QCOMPARE(stale.status, 409);
        JCOMPARE(bodyJson(stale)["success"], false);
        JCOMPARE(bodyJson(stale)["message"], "결제 금액이 변경되었습니다. 플랜 변경 금액을 다시 확인해주세요.");
        JCOMPARE(status("get_my_membership_billing_status")["data"], before);

        // A fresh preview quotes the amount anew and goes through.
        const Json fresh = call("stripe-checkout", {{"plan", "annual"}, {"action", "preview"}})["data"];
        JCOMPARE(call("stripe-checkout", {{"plan", "annual"}, {"action", "confirm"}, {"confirmed", true},
                                          {"expectedProrationCents", fresh["prorationCents"]}})["action"],
                 "switched");
    }

    void refundIsGivenOnlyInsideTheWindow_data()
    {
        QTest::addColumn<bool>("offered");          // the last billing status showed "취소 및 환불"
        QTest::addColumn<QByteArray>("change");     // what changes after that, behind the app's back
        QTest::addColumn<QString>("outcome");       // "refunded", "refused" or "cancel_scheduled"
        QTest::newRow("inside the window") << true << QByteArray("{}") << "refunded";
        QTest::newRow("window closed after the offer") << true << dump({{"refundUntil", isoIn(-60)}}) << "refused";
        QTest::newRow("used after the offer") << true << dump({{"hasUsageAfterPayment", true}}) << "refused";
        QTest::newRow("never offered") << false << dump({{"refundUntil", isoIn(-60)}}) << "cancel_scheduled";
    }

    void refundIsGivenOnlyInsideTheWindow()
    {
        QFETCH(bool, offered);
        QFETCH(QByteArray, change);
        QFETCH(QString, outcome);
        setMembership({{"plan", "monthly"}, {"status", "active"}, {"periodStartedAt", isoIn(-86400)},
                       {"periodEndsAt", isoIn(29 * 86400)}, {"refundUntil", isoIn(offered ? 6 * 86400 : -86400)}});
        JCOMPARE(status("get_my_membership_billing_status")["data"]["canRefund"], offered);
        // The application keeps showing what it read; the cloud changes meanwhile.
        setMembership(Json::parse(change.toStdString()));

        const Json reply = call("stripe-cancel", nullptr);
        const Json after = status("get_my_membership_billing_status")["data"];
        if (outcome == "refused") {
            JCOMPARE(reply["success"], false);
            QVERIFY(reply["message"].get<std::string>().find("환불할 수 없습니다") != std::string::npos);
            JCOMPARE(after["status"], "active");
            JCOMPARE(after["cancelAtPeriodEnd"], false);
            JCOMPARE(after["refundStatus"], "none");
        } else {
            JCOMPARE(reply["action"], outcome.toStdString());
            JCOMPARE(after["status"], outcome == "refunded" ? "inactive" : "active");
        }
    }

    void storeMembershipIsNotChangedByTheseFunctions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("cancel") << "stripe-cancel" << QByteArray();
        QTest::newRow("resume") << "stripe-resume" << QByteArray();
        QTest::newRow("plan change preview") << "stripe-checkout" << dump({{"plan", "annual"}, {"action", "preview"}});
    }

    void storeMembershipIsNotChangedByTheseFunctions()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, body);
        setMembership({{"plan", "monthly"}, {"status", "active"}, {"provider", "google_play"}, {"cancelAtPeriodEnd", true},
                       {"periodStartedAt", isoIn(-86400)}, {"periodEndsAt", isoIn(29 * 86400)}, {"refundUntil", isoIn(86400)}});
        const Json before = status("get_my_membership_billing_status")["data"];
        const auto reply = cloud.request("POST", "/functions/v1/" + name, body, clientHeaders(cloud, token));
        QCOMPARE(reply.status, 200);
        JCOMPARE(bodyJson(reply)["success"], false);
        QVERIFY(bodyJson(reply)["message"].get<std::string>().find("Google Play") != std::string::npos);
        JCOMPARE(status("get_my_membership_billing_status")["data"], before);
        setMembership({{"provider", "stripe"}});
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

    QString checkoutPath(const std::string &plan)
    {
        return QString::fromStdString(call("stripe-checkout", {{"plan", plan}})["url"]).mid(cloud.baseUrl().size());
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
