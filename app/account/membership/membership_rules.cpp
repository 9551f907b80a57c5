#include "membership_rules.h"

#include <algorithm>
#include <cmath>

#include "membership_texts.h"

namespace {

// The digits of a non-negative amount with a comma after every digit that has a positive
// multiple of three digits to its right.
QString groupedDigits(quint64 amount)
{
    QString digits = QString::number(amount);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return digits;
}

quint64 magnitude(qint64 amount)
{
    // Written this way so that the smallest qint64 has a magnitude too.
    return amount < 0 ? quint64(0) - quint64(amount) : quint64(amount);
}

} // namespace

QString formatWon(qint64 amount)
{
    return (amount < 0 ? QStringLiteral("-₩") : QStringLiteral("₩")) + groupedDigits(magnitude(amount));
}

QString formatWonSuffix(qint64 amount)
{
    return (amount < 0 ? QStringLiteral("-") : QString()) + groupedDigits(magnitude(amount)) + QStringLiteral("원");
}

QString formatLastUsableDay(const std::optional<QDateTime> &end)
{
    if (!end || !end->isValid())
        return {};
    // The end is the first moment without the membership, so the day before is the last one.
    return end->toLocalTime().addSecs(-24 * 3600).date().toString(QStringLiteral("yyyy.MM.dd"));
}

MembershipDialogMode membershipDialogMode(const AiUsageStatus &usage, const MembershipBillingStatus &billing)
{
    if (!isPaidMembership(usage, billing))
        return MembershipDialogMode::newPurchase;
    const auto onPlan = [&](const QString &plan) { return billing.plan == plan || usage.membershipPlan == plan; };
    if (onPlan(QStringLiteral("annual")))
        return MembershipDialogMode::annualMember;
    if (onPlan(QStringLiteral("monthly")))
        return MembershipDialogMode::switchToAnnual;
    return MembershipDialogMode::otherActive;
}

qint64 remainingMonthlyCreditKrw(const MembershipBillingStatus &billing, const QDateTime &now)
{
    if (!billing.currentPeriodStartedAt || !billing.currentPeriodEndsAt)
        return 0;
    const qint64 period = billing.currentPeriodStartedAt->secsTo(*billing.currentPeriodEndsAt);
    if (period <= 0)
        return 0;
    const qint64 remaining = now.secsTo(*billing.currentPeriodEndsAt);
    if (remaining <= 0)
        return 0;
    const double credit = std::round(double(remaining) / double(period) * double(monthlyPriceKrw));
    return std::clamp(qint64(credit), qint64(0), monthlyPriceKrw);
}

qint64 annualUpgradeChargeKrw(qint64 creditKrw)
{
    return std::clamp(annualPriceKrw - creditKrw, qint64(0), annualPriceKrw);
}

QString currentMembershipPlanText(const AiUsageStatus &usage, const MembershipBillingStatus &billing)
{
    const QString label = membershipPlanLabel(usage);
    if (label != QStringLiteral("체험"))
        return label;
    return planWord(billing.plan);
}

QString planWord(const QString &plan)
{
    return plan == QStringLiteral("annual") ? QStringLiteral("연간") : QStringLiteral("월간");
}

QString lastUsableDayLine(const AiUsageStatus &usage, const MembershipBillingStatus &billing, const QString &missing)
{
    const QString day = formatLastUsableDay(billing.currentPeriodEndsAt ? billing.currentPeriodEndsAt
                                                                        : usage.membershipEndsAt);
    return day.isEmpty() ? missing : day + QStringLiteral("까지 사용할 수 있습니다.");
}

MembershipManageAction manageActionFor(const QString &actionLabel)
{
    if (actionLabel == QStringLiteral("맴버쉽 재갱신"))
        return MembershipManageAction::resume;
    if (actionLabel == QStringLiteral("취소 및 환불"))
        return MembershipManageAction::refund;
    return MembershipManageAction::cancel;
}

QString manageConfirmationMessage(MembershipManageAction action)
{
    switch (action) {
    case MembershipManageAction::resume:
        return QStringLiteral("맴버쉽 해제를 취소하고 계속 이용할까요? 다음 결제일에 자동으로 갱신됩니다.");
    case MembershipManageAction::refund:
        return QStringLiteral("결제를 취소하고 환불을 진행할까요? 환불 후 맴버쉽은 즉시 종료되고 클라우드는 무료(100MB)로 "
                              "전환됩니다.");
    case MembershipManageAction::cancel:
        break;
    }
    return QStringLiteral("맴버쉽을 해지할까요? 다음 결제일에 해지되며, 그때까지는 계속 이용할 수 있어요.");
}
