#include "membership_texts.h"

#include <QDateTime>

namespace {

bool membershipActive(const AiUsageStatus &usage)
{
    return usage.hasActiveMembership || usage.unlimited;
}

} // namespace

QString membershipPlanLabel(const AiUsageStatus &usage)
{
    if (!membershipActive(usage))
        return QStringLiteral("체험");
    if (usage.membershipPlan == QStringLiteral("annual"))
        return QStringLiteral("연간");
    if (usage.membershipPlan == QStringLiteral("monthly"))
        return QStringLiteral("월간");
    return QStringLiteral("유료");
}

qint64 secondsToMinutesCeil(const AiUsageStatus &usage)
{
    return usage.freeTotalSeconds <= 0 ? 0 : (usage.freeTotalSeconds + 59) / 60;
}

qint64 remainingFreeMinutes(const AiUsageStatus &usage)
{
    return usage.freeRemainingSeconds <= 0 ? 0 : (usage.freeRemainingSeconds + 59) / 60;
}

bool isPaidMembership(const AiUsageStatus &usage, const std::optional<MembershipBillingStatus> &billing)
{
    return membershipActive(usage) || (billing && billing->status == QStringLiteral("active"));
}

QString membershipCardTitle(const AiUsageStatus &usage, const std::optional<MembershipBillingStatus> &billing)
{
    if (billing && billing->plan == QStringLiteral("annual"))
        return QStringLiteral("연간");
    if (billing && billing->plan == QStringLiteral("monthly"))
        return QStringLiteral("월간");
    const QString label = membershipPlanLabel(usage);
    return label == QStringLiteral("유료") ? QStringLiteral("맴버쉽") : label;
}

QString membershipPeriodText(const AiUsageStatus &usage, const std::optional<MembershipBillingStatus> &billing)
{
    std::optional<QDateTime> end = billing ? billing->currentPeriodEndsAt : std::nullopt;
    if (!end)
        end = usage.membershipEndsAt;
    if (!end)
        return QStringLiteral("기간 정보 없음");
    // The end is the first moment without the membership, so the day before is the last one.
    const QDate lastDay = end->toLocalTime().addSecs(-24 * 3600).date();
    return QStringLiteral("%1월 %2일까지").arg(lastDay.month()).arg(lastDay.day());
}
