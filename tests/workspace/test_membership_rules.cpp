// The membership's and the settings page's rules: money formats, the last usable day, the
// remaining monthly credit, the dialog's mode, the plan change confirmation's texts, the
// status card's texts and the masked e-mail.
#include <QTest>

#include "account/membership/membership_rules.h"
#include "workspace/settings/membership_status_card_model.h"
#include "account/membership/plan_change_texts.h"
#include "workspace/settings/settings_rules.h"
#include "scoped_time_zone.h"

Q_DECLARE_METATYPE(AiUsageStatus)
Q_DECLARE_METATYPE(MembershipBillingStatus)
Q_DECLARE_METATYPE(PlanChangePreview)
Q_DECLARE_METATYPE(std::optional<AiUsageStatus>)
Q_DECLARE_METATYPE(std::optional<MembershipBillingStatus>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

MembershipBillingStatus billing(const QString &plan, const QString &status)
{
    MembershipBillingStatus record = MembershipBillingStatus::fallback();
    record.plan = plan;
    record.status = status;
    return record;
}

AiUsageStatus usage(bool active, bool unlimited, const QString &plan)
{
    AiUsageStatus record = AiUsageStatus::fallback();
    record.hasActiveMembership = active;
    record.unlimited = unlimited;
    record.membershipPlan = plan;
    return record;
}

PlanChangePreview preview(qint64 due, qint64 immediate, qint64 proration, const QString &from = "monthly",
                          const QString &to = "annual")
{
    PlanChangePreview p;
    p.currentPlan = from;
    p.newPlan = to;
    p.newPriceKrw = to == "annual" ? 60180 : 5900;
    p.amountDueCents = due;
    p.immediateChargeCents = immediate;
    p.prorationCents = proration;
    return p;
}

} // namespace

class TestMembershipRules : public QObject {
    Q_OBJECT

private slots:
    void wonFormats_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("won");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("zero") << qint64(0) << "₩0" << "0원";
        QTest::newRow("three digits") << qint64(999) << "₩999" << "999원";
        QTest::newRow("four digits") << qint64(5900) << "₩5,900" << "5,900원";
        QTest::newRow("five digits") << qint64(60180) << "₩60,180" << "60,180원";
        QTest::newRow("six digits") << qint64(100000) << "₩100,000" << "100,000원";
        QTest::newRow("seven digits") << qint64(1234567) << "₩1,234,567" << "1,234,567원";
        QTest::newRow("negative") << qint64(-2950) << "-₩2,950" << "-2,950원";
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-₩9,223,372,036,854,775,808"
                                  << "-9,223,372,036,854,775,808원";
    }

    void wonFormats()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, won);
        QFETCH(QString, suffix);
        QCOMPARE(formatWon(amount), won);
        QCOMPARE(formatWonSuffix(amount), suffix);
    }

    // The end is the first moment without the membership, in local time.
    void lastUsableDayIsTheLocalDayBeforeTheEnd()
    {
        ScopedTimeZone seoul("KST-9");
        QCOMPARE(formatLastUsableDay(QDateTime(QDate(2026, 3, 1), QTime(0, 0))), QStringLiteral("2026.02.28"));
        // 2026-02-28 15:00 UTC is 2026-03-01 00:00 in Seoul.
        QCOMPARE(formatLastUsableDay(QDateTime(QDate(2026, 2, 28), QTime(15, 0), Qt::UTC)), QStringLiteral("2026.02.28"));
        QCOMPARE(formatLastUsableDay(QDateTime(QDate(2026, 1, 10), QTime(9, 30))), QStringLiteral("2026.01.09"));
        QCOMPARE(formatLastUsableDay(std::nullopt), QString());

        AiUsageStatus withEnd = usage(true, false, "monthly");
        withEnd.membershipEndsAt = QDateTime(QDate(2026, 5, 1), QTime(0, 0));
        MembershipBillingStatus billed = billing("monthly", "active");
        QCOMPARE(lastUsableDayLine(withEnd, billed, "없음"), QStringLiteral("2026.04.30까지 사용할 수 있습니다."));
        billed.currentPeriodEndsAt = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
        QCOMPARE(lastUsableDayLine(withEnd, billed, "없음"), QStringLiteral("2026.02.28까지 사용할 수 있습니다."));
        QCOMPARE(lastUsableDayLine(AiUsageStatus::fallback(), MembershipBillingStatus::fallback(), "없음"),
                 QStringLiteral("없음"));
    }

    void creditIsTheUnusedShareOfTheMonth_data()
    {
        QTest::addColumn<int>("startOffsetHours"); // from now; 9999 = absent
        QTest::addColumn<int>("endOffsetHours");
        QTest::addColumn<qint64>("credit");
        const int absent = 9999;
        QTest::newRow("half of 30 days left") << -360 << 360 << qint64(2950);
        QTest::newRow("all left") << 0 << 720 << qint64(5900);
        QTest::newRow("one hour of 30 days left") << -719 << 1 << qint64(8); // 8.19 rounds to 8
        QTest::newRow("start in the future") << 24 << 744 << qint64(5900);   // clamped
        QTest::newRow("over") << -720 << -1 << qint64(0);
        QTest::newRow("ends now") << -720 << 0 << qint64(0);
        QTest::newRow("zero length") << 10 << 10 << qint64(0);
        QTest::newRow("negative length") << 10 << -10 << qint64(0);
        QTest::newRow("no start") << absent << 360 << qint64(0);
        QTest::newRow("no end") << -360 << absent << qint64(0);
    }

    void creditIsTheUnusedShareOfTheMonth()
    {
        QFETCH(int, startOffsetHours);
        QFETCH(int, endOffsetHours);
        QFETCH(qint64, credit);
        const QDateTime now(QDate(2026, 2, 1), QTime(12, 0));
        MembershipBillingStatus record = billing("monthly", "active");
        if (startOffsetHours != 9999)
            record.currentPeriodStartedAt = now.addSecs(qint64(startOffsetHours) * 3600);
        if (endOffsetHours != 9999)
            record.currentPeriodEndsAt = now.addSecs(qint64(endOffsetHours) * 3600);
        QCOMPARE(remainingMonthlyCreditKrw(record, now), credit);
        QCOMPARE(annualUpgradeChargeKrw(credit), 60180 - credit);
    }

    void creditRoundsHalvesAwayFromZero()
    {
        // 1 s left of 8 s: 5900 / 8 = 737.5 exactly.
        const QDateTime now(QDate(2026, 2, 1), QTime(12, 0));
        MembershipBillingStatus record = billing("monthly", "active");
        record.currentPeriodEndsAt = now.addSecs(1);
        record.currentPeriodStartedAt = now.addSecs(-7);
        QCOMPARE(remainingMonthlyCreditKrw(record, now), qint64(738));
        // Whole seconds: 1.9 s left counts as 1.
        record.currentPeriodEndsAt = now.addMSecs(1900);
        record.currentPeriodStartedAt = now.addMSecs(1900 - 8000);
        QCOMPARE(remainingMonthlyCreditKrw(record, now), qint64(738));
        QCOMPARE(annualUpgradeChargeKrw(-5), qint64(60180));
        QCOMPARE(annualUpgradeChargeKrw(70000), qint64(0));
    }

    void modeFollowsBothRecords_data()
    {
        QTest::addColumn<AiUsageStatus>("usageRecord");
        QTest::addColumn<MembershipBillingStatus>("billingRecord");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("planText");
        const int annualMember = int(MembershipDialogMode::annualMember);
        const int switchToAnnual = int(MembershipDialogMode::switchToAnnual);
        const int otherActive = int(MembershipDialogMode::otherActive);
        const int newPurchase = int(MembershipDialogMode::newPurchase);
        QTest::newRow("nothing") << AiUsageStatus::fallback() << MembershipBillingStatus::fallback() << newPurchase
                                 << "월간";
        QTest::newRow("billing annual only") << usage(false, false, "none") << billing("annual", "active")
                                             << annualMember << "연간";
        QTest::newRow("billing monthly only") << usage(false, false, "none") << billing("monthly", "active")
                                              << switchToAnnual << "월간";
        QTest::newRow("usage annual") << usage(true, false, "annual") << billing("none", "inactive") << annualMember
                                      << "연간";
        QTest::newRow("usage monthly") << usage(true, false, "monthly") << billing("none", "inactive")
                                       << switchToAnnual << "월간";
        QTest::newRow("unlimited, plan none") << usage(false, true, "none") << billing("none", "inactive")
                                              << otherActive << "유료";
        QTest::newRow("billing active, plan none") << usage(false, false, "none") << billing("none", "active")
                                                   << otherActive << "월간";
        // A plan without an active membership is not a member.
        QTest::newRow("monthly but cancelled") << usage(false, false, "monthly") << billing("monthly", "canceled")
                                               << newPurchase << "월간";
        // Annual wins over monthly when the records disagree.
        QTest::newRow("annual and monthly") << usage(true, false, "monthly") << billing("annual", "active")
                                            << annualMember << "월간";
    }

    void modeFollowsBothRecords()
    {
        QFETCH(AiUsageStatus, usageRecord);
        QFETCH(MembershipBillingStatus, billingRecord);
        QFETCH(int, mode);
        QFETCH(QString, planText);
        QCOMPARE(int(membershipDialogMode(usageRecord, billingRecord)), mode);
        QCOMPARE(currentMembershipPlanText(usageRecord, billingRecord), planText);
    }

    void manageActionComesFromTheServersLabel()
    {
        QCOMPARE(manageActionFor("맴버쉽 재갱신"), MembershipManageAction::resume);
        QCOMPARE(manageActionFor("취소 및 환불"), MembershipManageAction::refund);
        QCOMPARE(manageActionFor("맴버쉽 해제"), MembershipManageAction::cancel);
        QCOMPARE(manageActionFor("다른 무엇"), MembershipManageAction::cancel);
        QCOMPARE(manageActionFor(""), MembershipManageAction::cancel);
        QVERIFY(manageConfirmationMessage(MembershipManageAction::refund).startsWith("결제를 취소하고 환불을"));
        QVERIFY(manageConfirmationMessage(MembershipManageAction::resume).startsWith("맴버쉽 해제를 취소하고"));
        QVERIFY(manageConfirmationMessage(MembershipManageAction::cancel).startsWith("맴버쉽을 해지할까요?"));
    }

    void planChangeTexts_data()
    {
        QTest::addColumn<PlanChangePreview>("quote");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("detail");
        QTest::newRow("nothing due") << preview(0, 57230, -2950) << "추가 결제 없음"
                                     << "잔여 크레딧으로 차액 57,230원 전액이 자동 차감됩니다.";
        QTest::newRow("credit on the card") << preview(-5, 100, -2950) << "추가 결제 없음"
                                            << "잔여 크레딧으로 차액 100원 전액이 자동 차감됩니다.";
        QTest::newRow("part covered") << preview(20000, 57230, -2950) << "오늘 카드 청구 20,000원"
                                      << "차액 57,230원 중 잔여 크레딧 37,230원 자동 차감.";
        QTest::newRow("monthly to annual") << preview(57230, 57230, -2950) << "오늘 카드 청구 57,230원"
                                           << "새 연간 정가 60,180원 \u2212 월간 잔여 가치 2,950원 = 57,230원.";
        QTest::newRow("no proration") << preview(60180, 60180, 0) << "오늘 카드 청구 60,180원" << "";
        QTest::newRow("annual to monthly") << preview(5900, 5900, -100, "annual", "monthly") << "오늘 카드 청구 5,900원"
                                           << "";
        QTest::newRow("server extremes") << preview(std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                                                    std::numeric_limits<qint64>::min())
                                         << "오늘 카드 청구 9,223,372,036,854,775,807원"
                                         << "새 연간 정가 60,180원 \u2212 월간 잔여 가치 9,223,372,036,854,775,807원 = "
                                            "9,223,372,036,854,775,807원.";
    }

    void planChangeTexts()
    {
        QFETCH(PlanChangePreview, quote);
        QFETCH(QString, headline);
        QFETCH(QString, detail);
        const PlanChangeTexts texts = ::planChangeTexts(quote);
        QCOMPARE(texts.headline, headline);
        QCOMPARE(texts.detail, detail);
    }

    void planChangeRowsAndPayment()
    {
        PlanChangePreview quote = preview(57230, 57230, -2950);
        PlanChangeTexts texts = ::planChangeTexts(quote);
        QCOMPARE(texts.title, QStringLiteral("연간 맴버쉽으로 변경"));
        QCOMPARE(texts.currentPlan, QStringLiteral("월간"));
        QCOMPARE(texts.newPlan, QStringLiteral("연간"));
        QCOMPARE(texts.newPrice, QStringLiteral("60,180원 / 년"));
        QCOMPARE(texts.paymentMethod, QStringLiteral("결제수단: 저장된 결제수단"));
        QCOMPARE(texts.nextBilling, QStringLiteral("다음 자동결제일: 확인 중"));

        quote.cardLast4 = QStringLiteral("4242");
        quote.cardBrand = QStringLiteral("visa");
        quote.nextBillingAt = QDateTime(QDate(2027, 1, 5), QTime(0, 30));
        texts = ::planChangeTexts(quote);
        QCOMPARE(texts.paymentMethod, QStringLiteral("결제수단: VISA **** 4242"));
        // The date itself, no day taken off.
        QCOMPARE(texts.nextBilling, QStringLiteral("다음 자동결제일: 2027.01.05"));
        quote.cardBrand.reset();
        QCOMPARE(::planChangeTexts(quote).paymentMethod, QStringLiteral("결제수단: 카드 **** 4242"));
        quote.cardLast4 = QString();
        QCOMPARE(::planChangeTexts(quote).paymentMethod, QStringLiteral("결제수단: 저장된 결제수단"));

        texts = ::planChangeTexts(preview(5900, 5900, 0, "annual", "monthly"));
        QCOMPARE(texts.title, QStringLiteral("월간 맴버쉽으로 변경"));
        QCOMPARE(texts.currentPlan, QStringLiteral("연간"));
        QCOMPARE(texts.newPlan, QStringLiteral("월간"));
        QCOMPARE(texts.newPrice, QStringLiteral("5,900원 / 월"));
        QCOMPARE(texts.toVariantMap().value("headline").toString(), texts.headline);
    }

    void statusCardTexts_data()
    {
        QTest::addColumn<std::optional<AiUsageStatus>>("usageRecord");
        QTest::addColumn<std::optional<MembershipBillingStatus>>("billingRecord");
        QTest::addColumn<bool>("member");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");

        MembershipBillingStatus annual = billing("annual", "active");
        annual.currentPeriodEndsAt = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
        annual.actionLabel = QStringLiteral("맴버쉽 해제");
        const QString unlimitedLead = QStringLiteral("모바일과 데스크톱에서 AI 작업과 AI 노트를 시간 제한 없이 이용 중입니다. ");
        QTest::newRow("annual") << std::optional(usage(true, true, "annual")) << std::optional(annual) << true
                                << "연간 맴버쉽" << unlimitedLead + "2026.02.28까지 사용할 수 있습니다.";
        QTest::newRow("billing alone, plan none")
            << std::optional(usage(false, false, "none")) << std::optional(billing("none", "active")) << true
            << "체험 맴버쉽" << unlimitedLead + "기간 정보 확인이 필요합니다.";
        QTest::newRow("unlimited, other plan") << std::optional(usage(false, true, "none")) << std::optional(billing("none", "inactive"))
                                               << true << "유료 맴버쉽" << unlimitedLead + "기간 정보 확인이 필요합니다.";
        AiUsageStatus trial = usage(false, false, "none");
        trial.freeBenefitActive = true;
        trial.freeRemainingSeconds = 18000;
        trial.freeNoteRemainingCount = 3;
        QTest::newRow("trial") << std::optional(trial) << std::optional<MembershipBillingStatus>() << false
                               << "체험 플랜" << "무료 AI 사용 시간 300분, AI 노트 생성 3회가 남아 있습니다.";
        trial.freeRemainingSeconds = 61;
        trial.freeNoteRemainingCount = 0;
        QTest::newRow("trial, a minute and a second") << std::optional(trial) << std::optional<MembershipBillingStatus>()
                                                      << false << "체험 플랜"
                                                      << "무료 AI 사용 시간 2분, AI 노트 생성 0회가 남아 있습니다.";
        const QString ended = QStringLiteral(
            "AI 무료 시간과 노트는 처음 한 번만 제공됩니다. 맴버쉽으로 전환하면 제한 없이 계속 이용할 수 있습니다.");
        QTest::newRow("trial over") << std::optional(usage(false, false, "none")) << std::optional(billing("none", "inactive"))
                                    << false << "무료 혜택 종료" << ended;
        QTest::newRow("no records") << std::optional<AiUsageStatus>() << std::optional<MembershipBillingStatus>() << false
                                    << "무료 혜택 종료" << ended;
    }

    void statusCardTexts()
    {
        QFETCH(std::optional<AiUsageStatus>, usageRecord);
        QFETCH(std::optional<MembershipBillingStatus>, billingRecord);
        QFETCH(bool, member);
        QFETCH(QString, title);
        QFETCH(QString, description);
        ScopedTimeZone seoul("KST-9");
        const MembershipStatusCardTexts texts = membershipStatusCardTexts(usageRecord, billingRecord);
        QCOMPARE(texts.member, member);
        QCOMPARE(texts.title, title);
        QCOMPARE(texts.description, description);
        QCOMPARE(texts.badge, member ? QStringLiteral("유료") : QStringLiteral("체험"));
        QCOMPARE(texts.actionLabel, billingRecord.value_or(MembershipBillingStatus::fallback()).actionLabel);
    }

    void maskEmail_data()
    {
        QTest::addColumn<std::optional<QString>>("email");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << std::optional<QString>("demo@corvanta.test") << "d***@corvanta.test";
        QTest::newRow("spaces around") << std::optional<QString>("  kim@mail.kr \n") << "k***@mail.kr";
        QTest::newRow("two signs") << std::optional<QString>("a@b@c.kr") << "a***@b@c.kr";
        QTest::newRow("starts with the sign") << std::optional<QString>("@corvanta.test") << "***@corvanta.test";
        QTest::newRow("korean") << std::optional<QString>("홍길동@메일.kr") << "홍***@메일.kr";
        QTest::newRow("no sign") << std::optional<QString>("demo") << "이메일 정보 없음";
        QTest::newRow("empty") << std::optional<QString>("") << "이메일 정보 없음";
        QTest::newRow("blank") << std::optional<QString>("   ") << "이메일 정보 없음";
        QTest::newRow("missing") << std::optional<QString>() << "이메일 정보 없음";
    }

    void maskEmail()
    {
        QFETCH(std::optional<QString>, email);
        QFETCH(QString, shown);
        QCOMPARE(::maskEmail(email), shown);
    }

    void deviceAndSignInTexts()
    {
        QCOMPARE(deviceProductName({QStringLiteral("  "), QStringLiteral("CVQ-1")}), QStringLiteral("AI Quillon"));
        QCOMPARE(deviceProductName({QStringLiteral(" 퀼론 프로 "), QStringLiteral("CVQ-1")}), QStringLiteral(" 퀼론 프로 "));
        QCOMPARE(deviceSerialLine({QStringLiteral("x"), QStringLiteral("CVQ-1")}),
                 QStringLiteral("시리얼 CVQ-1 · 모바일 앱에서 등록됨"));
        QCOMPARE(deviceSerialLine({QStringLiteral("x"), QString()}), QStringLiteral("시리얼  · 모바일 앱에서 등록됨"));
        QVERIFY(isEmailSignIn({QStringLiteral("이름"), QStringLiteral("Email 로그인"), std::nullopt}));
        QVERIFY(!isEmailSignIn({QStringLiteral("이름"), QStringLiteral("Google 로그인"), std::nullopt}));
        QVERIFY(!isEmailSignIn({QStringLiteral("이름"), QStringLiteral("email 로그인"), std::nullopt}));
    }
};

QTEST_GUILESS_MAIN(TestMembershipRules)
#include "test_membership_rules.moc"
