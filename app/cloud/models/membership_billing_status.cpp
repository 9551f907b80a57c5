#include "membership_billing_status.h"

#include "json_reading.h"

MembershipBillingStatus MembershipBillingStatus::fromJson(const supabase::Json &map)
{
    MembershipBillingStatus billing;
    billing.plan = textOr(map, "plan", QStringLiteral("none"));
    billing.status = textOr(map, "status", QStringLiteral("inactive"));
    billing.provider = textOr(map, "provider", QStringLiteral("stripe"));
    billing.currentPeriodStartedAt = parseDate(jsonField(map, "currentPeriodStartedAt"));
    billing.currentPeriodEndsAt = parseDate(jsonField(map, "currentPeriodEndsAt"));
    billing.cancelAtPeriodEnd = flag(map, "cancelAtPeriodEnd");
    billing.paymentFailedCount = asInt(jsonField(map, "paymentFailedCount"));
    billing.refundUntil = parseDate(jsonField(map, "refundUntil"));
    billing.hasUsageAfterPayment = flag(map, "hasUsageAfterPayment");
    billing.canRefund = flag(map, "canRefund");
    billing.actionLabel = textOr(map, "actionLabel", QStringLiteral("맴버쉽 해제"));
    billing.refundStatus = textOr(map, "refundStatus", QStringLiteral("none"));
    billing.dataDeletionAt = parseDate(jsonField(map, "dataDeletionAt"));
    return billing;
}

MembershipBillingStatus MembershipBillingStatus::fallback()
{
    MembershipBillingStatus billing;
    billing.plan = QStringLiteral("none");
    billing.status = QStringLiteral("inactive");
    billing.provider = QStringLiteral("none");
    billing.actionLabel = QStringLiteral("맴버쉽 결제");
    billing.refundStatus = QStringLiteral("none");
    return billing;
}
