#include <QtTest>

#include <stdexcept>

#include "cloud/models/action_result.h"
#include "cloud/models/ai_usage_status.h"
#include "cloud/models/device_info.h"
#include "json_literal.h"
#include "cloud/models/membership_billing_status.h"
#include "cloud/models/plan_change_preview.h"
#include "scoped_time_zone.h"
#include "cloud/models/storage_quota.h"
#include "cloud/models/user_profile.h"

Q_DECLARE_METATYPE(ActionResult)

using Counts = QList<qint64>;

namespace {

Counts usageCounts(const AiUsageStatus &s)
{
    return {s.freeTotalSeconds, s.freeUsedSeconds, s.freeRemainingSeconds,
            s.freeNoteTotalCount, s.freeNoteUsedCount, s.freeNoteRemainingCount};
}

} // namespace

class TestAccountModels : public QObject {
    Q_OBJECT

private slots:
    void deviceInfo_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("productName");
        QTest::addColumn<QString>("serialNumber");
        QTest::newRow("camelCase") << "{'productName': 'Quillon X', 'serialNumber': 'Q-1'}" << "Quillon X" << "Q-1";
        QTest::newRow("snake_case") << "{'product_name': 'Quillon S', 'serial_number': 'Q-2'}" << "Quillon S"
                                    << "Q-2";
        QTest::newRow("camelCase wins") << "{'productName': 'A', 'product_name': 'B', 'penName': 'C'}" << "A" << "";
        QTest::newRow("null falls through") << "{'productName': null, 'product_name': 'B', 'serialNumber': null,"
                                               " 'serial_number': 'Q-3'}"
                                            << "B" << "Q-3";
        QTest::newRow("pen name") << "{'penName': '내 펜'}" << "내 펜" << "";
        QTest::newRow("empty name is kept") << "{'productName': '', 'penName': 'C'}" << "" << "";
        QTest::newRow("nothing") << "{}" << "AI Quillon" << "";
        QTest::newRow("numbers as text") << "{'productName': 7, 'serialNumber': 123}" << "7" << "123";
    }
    void deviceInfo()
    {
        QFETCH(QString, reply);
        QFETCH(QString, productName);
        QFETCH(QString, serialNumber);
        QCOMPARE(DeviceInfo::fromJson(jsonLiteral(reply)), (DeviceInfo{productName, serialNumber}));
    }

    void storageQuota_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<qint64>("quota");
        QTest::addColumn<qint64>("used");
        QTest::newRow("numbers") << "{'quota_bytes': 10737418240, 'used_bytes': 1024}" << qint64(10737418240)
                                 << qint64(1024);
        QTest::newRow("digits as text") << "{'quota_bytes': '5368709120', 'used_bytes': '12'}"
                                        << qint64(5368709120) << qint64(12);
        QTest::newRow("fraction truncated") << "{'quota_bytes': 1.9, 'used_bytes': -0.5}" << qint64(1) << qint64(0);
        QTest::newRow("letters") << "{'quota_bytes': 'abc', 'used_bytes': null}" << qint64(0) << qint64(0);
        QTest::newRow("camelCase is not read") << "{'quotaBytes': 5, 'usedBytes': 6}" << qint64(0) << qint64(0);
    }
    void storageQuota()
    {
        QFETCH(QString, reply);
        QFETCH(qint64, quota);
        QFETCH(qint64, used);
        QCOMPARE(StorageQuota::fromJson(jsonLiteral(reply)), (StorageQuota{quota, used}));
    }

    void usageAllowance_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<Counts>("counts"); // seconds total, used, remaining; notes total, used, remaining
        QTest::newRow("defaults") << "{}" << Counts{18000, 0, 18000, 3, 0, 3};
        QTest::newRow("used beyond the default total")
            << "{'freeUsedSeconds': 20000}" << Counts{18000, 18000, 0, 3, 0, 3};
        QTest::newRow("remaining computed from used")
            << "{'freeTotalSeconds': 18000, 'freeUsedSeconds': 600}" << Counts{18000, 600, 17400, 3, 0, 3};
        QTest::newRow("remaining given wins")
            << "{'freeUsedSeconds': 600, 'freeRemainingSeconds': 100}" << Counts{18000, 600, 100, 3, 0, 3};
        QTest::newRow("negative remaining count") << "{'freeNoteRemainingCount': -2}" << Counts{18000, 0, 18000, 3, 0, 0};
        QTest::newRow("negative used") << "{'freeUsedSeconds': -5, 'freeNoteUsedCount': -1}"
                                       << Counts{18000, 0, 18000, 3, 0, 3};
        QTest::newRow("remaining above total") << "{'freeRemainingSeconds': 99999, 'freeNoteRemainingCount': 9}"
                                               << Counts{18000, 0, 18000, 3, 0, 3};
        QTest::newRow("values as text") << "{'freeTotalSeconds': '3600', 'freeUsedSeconds': '60.5',"
                                           " 'freeNoteTotalCount': '5', 'freeNoteUsedCount': 2}"
                                        << Counts{3600, 0, 3600, 5, 2, 3};
        QTest::newRow("unparseable totals fall back")
            << "{'freeTotalSeconds': 'abc', 'freeNoteTotalCount': null, 'freeRemainingSeconds': 'x'}"
            << Counts{18000, 0, 18000, 3, 0, 3};
        QTest::newRow("zero totals") << "{'freeTotalSeconds': 0, 'freeUsedSeconds': 10, 'freeNoteTotalCount': 0}"
                                     << Counts{0, 0, 0, 0, 0, 0};
        QTest::newRow("fractions truncated")
            << "{'freeTotalSeconds': 100.9, 'freeUsedSeconds': 99.9}" << Counts{100, 99, 1, 3, 0, 3};
    }
    void usageAllowance()
    {
        QFETCH(QString, reply);
        QFETCH(Counts, counts);
        QCOMPARE(usageCounts(AiUsageStatus::fromJson(jsonLiteral(reply))), counts);
    }

    void usageNegativeTotalIsAnArgumentError_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("seconds") << "{'freeTotalSeconds': -1}";
        QTest::newRow("notes") << "{'freeNoteTotalCount': '-3'}";
    }
    void usageNegativeTotalIsAnArgumentError()
    {
        QFETCH(QString, reply);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, AiUsageStatus::fromJson(jsonLiteral(reply)));
    }

    void usageMembership()
    {
        const auto status = AiUsageStatus::fromJson(jsonLiteral(
            "{'membershipPlan': 'pro_monthly', 'membershipStatus': 'active',"
            " 'membershipStartedAt': '2025-03-01T00:00:00Z', 'membershipEndsAt': '2025-04-01T00:00:00+09:00',"
            " 'hasActiveMembership': 'true', 'unlimited': true, 'everSubscribed': 1, 'freeBenefitActive': false}"));
        QCOMPARE(status.membershipPlan, "pro_monthly");
        QCOMPARE(status.membershipStatus, "active");
        QCOMPARE(status.membershipStartedAt, QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::UTC));
        QVERIFY(status.membershipEndsAt.has_value());
        QCOMPARE(status.membershipEndsAt->offsetFromUtc(), 9 * 3600); // kept as parsed
        QVERIFY(!status.hasActiveMembership);
        QVERIFY(status.unlimited);
        QVERIFY(!status.everSubscribed);
        QVERIFY(!status.freeBenefitActive);

        const auto empty = AiUsageStatus::fromJson(jsonLiteral("{'membershipEndsAt': 'soon'}"));
        QCOMPARE(empty.membershipPlan, "none");
        QCOMPARE(empty.membershipStatus, "inactive");
        QVERIFY(!empty.membershipStartedAt && !empty.membershipEndsAt);
        QVERIFY(!empty.hasActiveMembership && !empty.unlimited && !empty.everSubscribed && !empty.freeBenefitActive);
    }

    void usageFallback()
    {
        const auto fallback = AiUsageStatus::fallback();
        QCOMPARE(usageCounts(fallback), (Counts{18000, 18000, 0, 3, 3, 0}));
        QCOMPARE(fallback.membershipPlan, "none");
        QCOMPARE(fallback.membershipStatus, "inactive");
        QVERIFY(!fallback.membershipStartedAt && !fallback.membershipEndsAt);
        QVERIFY(!fallback.hasActiveMembership);
        QVERIFY(!fallback.unlimited);
        QVERIFY(fallback.everSubscribed);
        QVERIFY(!fallback.freeBenefitActive);
    }

    void billingStatus()
    {
        const auto billing = MembershipBillingStatus::fromJson(jsonLiteral(
            "{'plan': 'pro_yearly', 'status': 'active', 'provider': 'google_play',"
            " 'currentPeriodStartedAt': '2025-03-01T00:00:00Z', 'currentPeriodEndsAt': '2026-03-01T00:00:00Z',"
            " 'cancelAtPeriodEnd': true, 'paymentFailedCount': '2', 'refundUntil': '2025-03-08T00:00:00Z',"
            " 'hasUsageAfterPayment': 'true', 'canRefund': true, 'actionLabel': '취소 및 환불',"
            " 'refundStatus': 'requested', 'dataDeletionAt': null}"));
        QCOMPARE(billing.plan, "pro_yearly");
        QCOMPARE(billing.status, "active");
        QCOMPARE(billing.provider, "google_play");
        QCOMPARE(billing.currentPeriodStartedAt, QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(billing.currentPeriodEndsAt, QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC));
        QVERIFY(billing.cancelAtPeriodEnd);
        QCOMPARE(billing.paymentFailedCount, 2);
        QCOMPARE(billing.refundUntil, QDateTime(QDate(2025, 3, 8), QTime(0, 0), Qt::UTC));
        QVERIFY(!billing.hasUsageAfterPayment);
        QVERIFY(billing.canRefund);
        QCOMPARE(billing.actionLabel, "취소 및 환불");
        QCOMPARE(billing.refundStatus, "requested");
        QVERIFY(!billing.dataDeletionAt);
    }

    void billingDefaultsAndFallbackDiffer()
    {
        const auto read = MembershipBillingStatus::fromJson(supabase::Json::object());
        const auto fallback = MembershipBillingStatus::fallback();
        QCOMPARE(read.provider, "stripe");
        QCOMPARE(read.actionLabel, "맴버쉽 해제");
        QCOMPARE(fallback.provider, "none");
        QCOMPARE(fallback.actionLabel, "맴버쉽 결제");
        // Apart from these two, the fallback is what an empty reply reads as.
        auto aligned = read;
        aligned.provider = fallback.provider;
        aligned.actionLabel = fallback.actionLabel;
        QCOMPARE(aligned, fallback);
        QCOMPARE(fallback.plan, "none");
        QCOMPARE(fallback.status, "inactive");
        QCOMPARE(fallback.refundStatus, "none");
        QCOMPARE(fallback.paymentFailedCount, 0);
        QVERIFY(!fallback.currentPeriodStartedAt && !fallback.currentPeriodEndsAt && !fallback.refundUntil
                && !fallback.dataDeletionAt);
        QVERIFY(!fallback.cancelAtPeriodEnd && !fallback.hasUsageAfterPayment && !fallback.canRefund);
    }

    void planChangePreview_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("newPlan");
        QTest::addColumn<Counts>("amounts"); // price, proration, immediate charge, amount due
        QTest::newRow("all given")
            << "{'currentPlan': 'pro_monthly', 'newPlan': 'pro_yearly', 'currentPriceKrw': 9900,"
               " 'newPriceKrw': 99000, 'prorationCents': -4500, 'immediateChargeCents': 94500,"
               " 'amountDueCents': 90000}"
            << true << "pro_yearly" << Counts{99000, -4500, 94500, 90000};
        QTest::newRow("nothing: the plan asked for") << "{}" << true << "asked_plan" << Counts{0, 0, 0, 0};
        QTest::newRow("charges computed") << "{'newPriceKrw': 9900, 'prorationCents': -3000}" << true << "asked_plan"
                                          << Counts{9900, -3000, 6900, 6900};
        QTest::newRow("due follows a given charge") << "{'newPriceKrw': 9900, 'immediateChargeCents': 100}" << true
                                                    << "asked_plan" << Counts{9900, 0, 100, 100};
        QTest::newRow("fractions truncated") << "{'newPriceKrw': 9900.7, 'prorationCents': -0.9}" << true
                                             << "asked_plan" << Counts{9900, 0, 9900, 9900};
        QTest::newRow("null is missing") << "{'newPriceKrw': null, 'currentPriceKrw': null, 'newPlan': null}"
                                         << true << "asked_plan" << Counts{0, 0, 0, 0};
        QTest::newRow("price as text") << "{'newPriceKrw': '9900'}" << false << "" << Counts{};
        QTest::newRow("proration as boolean") << "{'prorationCents': true}" << false << "" << Counts{};
        QTest::newRow("charge as list") << "{'immediateChargeCents': [1]}" << false << "" << Counts{};
        QTest::newRow("due as map") << "{'amountDueCents': {}}" << false << "" << Counts{};
        QTest::newRow("current price as text, though not kept") << "{'currentPriceKrw': 'x'}" << false << ""
                                                                 << Counts{};
    }
    void planChangePreview()
    {
        QFETCH(QString, data);
        QFETCH(bool, readable);
        QFETCH(QString, newPlan);
        QFETCH(Counts, amounts);
        const auto preview = PlanChangePreview::fromJson(jsonLiteral(data), QStringLiteral("asked_plan"));
        QCOMPARE(preview.has_value(), readable);
        if (!preview)
            return;
        QCOMPARE(preview->newPlan, newPlan);
        QCOMPARE((Counts{preview->newPriceKrw, preview->prorationCents, preview->immediateChargeCents,
                         preview->amountDueCents}),
                 amounts);
    }

    void planChangePreviewTexts()
    {
        ScopedTimeZone zone("KST-9");
        const auto preview = PlanChangePreview::fromJson(
            jsonLiteral("{'cardLast4': 4242, 'cardBrand': 'visa', 'nextBillingAt': '2025-04-01T00:00:00Z'}"),
            QStringLiteral("pro_monthly"));
        QVERIFY(preview);
        QCOMPARE(preview->currentPlan, "");
        QCOMPARE(preview->cardLast4, std::optional<QString>("4242"));
        QCOMPARE(preview->cardBrand, std::optional<QString>("visa"));
        QVERIFY(preview->nextBillingAt);
        QCOMPARE(preview->nextBillingAt->timeSpec(), Qt::LocalTime);
        QCOMPARE(preview->nextBillingAt->toString(Qt::ISODate), "2025-04-01T09:00:00");

        const auto bare = PlanChangePreview::fromJson(jsonLiteral("{'nextBillingAt': 'someday'}"), "p");
        QVERIFY(bare);
        QVERIFY(!bare->cardLast4 && !bare->cardBrand && !bare->nextBillingAt);
    }

    void planChangePreviewSumSaturates()
    {
        const auto preview = PlanChangePreview::fromJson(
            jsonLiteral("{'newPriceKrw': 9223372036854775807, 'prorationCents': 10}"), "p");
        QVERIFY(preview);
        QCOMPARE(preview->immediateChargeCents, std::numeric_limits<qint64>::max());
    }

    void userProfile_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("row"); // "null" when there is no profile row
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("signInLabel");
        QTest::addColumn<QString>("avatarUrl"); // "<none>" for no picture

        QTest::newRow("metadata name trimmed over an empty row name")
            << "{'email': 'kim@corvanta.test', 'app_metadata': {'provider': 'email'},"
               " 'user_metadata': {'full_name': '  김민지  '}}"
            << "{'display_name': '', 'avatar_url': null}" << "김민지" << "Email 로그인" << "<none>";
        QTest::newRow("row wins")
            << "{'user_metadata': {'display_name': '메타', 'avatar_url': 'https://m/a.png'}}"
            << "{'display_name': ' 프로필 ', 'avatar_url': ' https://p/a.png '}" << "프로필" << "Supabase 로그인"
            << "https://p/a.png";
        QTest::newRow("key order in metadata")
            << "{'user_metadata': {'preferred_username': 'pref', 'name': 'nm', 'display_name': '  '}}"
            << "null" << "nm" << "Supabase 로그인" << "<none>";
        QTest::newRow("metadata values as text")
            << "{'user_metadata': {'display_name': null, 'user_name': 42, 'photo_url': 'https://m/p.png'}}"
            << "null" << "42" << "Supabase 로그인" << "https://m/p.png";
        QTest::newRow("identity of the sign-in provider")
            << "{'app_metadata': {'provider': 'google'}, 'identities': ["
               " {'provider': 'email', 'identity_data': {'name': '이메일', 'picture': 'https://e/p.png'}},"
               " {'provider': 'google', 'identity_data': {'full_name': '구글 이름', 'picture': 'https://g/p.png'}}]}"
            << "null" << "구글 이름" << "Google 로그인" << "https://g/p.png";
        QTest::newRow("first identity when none matches")
            << "{'app_metadata': {'provider': 'apple'}, 'identities': ["
               " {'provider': 'email', 'identity_data': {'name': '첫째'}},"
               " {'provider': 'google', 'identity_data': {'name': '둘째'}}]}"
            << "null" << "첫째" << "Apple 로그인" << "<none>";
        QTest::newRow("provider of the first identity")
            << "{'email': 'x@y.z', 'identities': [{'provider': 'apple'}, {'provider': 'google'}]}" << "null" << "x"
            << "Apple 로그인" << "<none>";
        QTest::newRow("e-mail local part")
            << "{'email': '  park.s@corvanta.test ', 'app_metadata': {'provider': 'email'}}" << "null" << "park.s"
            << "Email 로그인" << "<none>";
        QTest::newRow("e-mail without @") << "{'email': 'localonly'}" << "null" << "localonly" << "Supabase 로그인"
                                          << "<none>";
        QTest::newRow("e-mail with an empty local part")
            << "{'email': ' @corvanta.test'}" << "null" << "코르반타 사용자" << "Supabase 로그인" << "<none>";
        QTest::newRow("no names and no e-mail") << "{}" << "null" << "코르반타 사용자" << "Supabase 로그인" << "<none>";
        QTest::newRow("other provider shown as is")
            << "{'app_metadata': {'provider': 'kakao'}}" << "null" << "코르반타 사용자" << "kakao" << "<none>";
        QTest::newRow("empty provider") << "{'app_metadata': {'provider': ''}, 'identities': [{'provider': 'google'}]}"
                                        << "null" << "코르반타 사용자" << "Supabase 로그인" << "<none>";
        QTest::newRow("provider names are exact")
            << "{'app_metadata': {'provider': 'Google'}}" << "null" << "코르반타 사용자" << "Google" << "<none>";
        QTest::newRow("blank row avatar falls through")
            << "{'user_metadata': {'picture': 'https://m/pic.png', 'avatar_url': ''}}" << "{'avatar_url': '   '}"
            << "코르반타 사용자" << "Supabase 로그인" << "https://m/pic.png";
    }
    void userProfile()
    {
        QFETCH(QString, user);
        QFETCH(QString, row);
        QFETCH(QString, displayName);
        QFETCH(QString, signInLabel);
        QFETCH(QString, avatarUrl);
        const auto profile = UserProfile::fromAuthUser(supabase::User(jsonLiteral(user)), jsonLiteral(row));
        QCOMPARE(profile.displayName, displayName);
        QCOMPARE(profile.signInLabel, signInLabel);
        QCOMPARE(profile.avatarUrl.value_or("<none>"), avatarUrl);
    }

    void actionResults_data()
    {
        QTest::addColumn<ActionResult>("result");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message"); // "<none>" for no message
        QTest::newRow("success") << ActionResult::succeeded() << true << "<none>";
        QTest::newRow("resend failed") << ActionResult::resendFailed() << false << "인증 메일을 다시 보내지 못했습니다.";
        QTest::newRow("sign-up failed") << ActionResult::signUpFailed() << false << "가입 처리 중 오류가 발생했습니다.";
    }
    void actionResults()
    {
        QFETCH(ActionResult, result);
        QFETCH(bool, success);
        QFETCH(QString, message);
        QCOMPARE(result.success, success);
        QCOMPARE(result.message.value_or("<none>"), message);
    }
};


QTEST_GUILESS_MAIN(TestAccountModels)
#include "test_account_models.moc"
