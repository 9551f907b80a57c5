#pragma once

#include <QString>

#include <optional>

#include "cloud/models/ai_usage_status.h"
#include "cloud/models/membership_billing_status.h"

// How the account's plan reads wherever it is shown (the sidebar's account block, the settings
// page, the membership dialogs): the plan words, whether it is paid, the free minutes and the
// end of the period.

// "체험" without an active or unlimited membership, else "연간", "월간" or "유료" by plan.
QString membershipPlanLabel(const AiUsageStatus &usage);

// The free time in whole minutes, rounded up.
qint64 secondsToMinutesCeil(const AiUsageStatus &usage);
// The free time left in whole minutes, rounded up; 0 when none is left.
qint64 remainingFreeMinutes(const AiUsageStatus &usage);

// An active or unlimited membership, or a billing status that is exactly "active".
bool isPaidMembership(const AiUsageStatus &usage, const std::optional<MembershipBillingStatus> &billing);

// The plan word of the paid footnote: the billing plan first, "맴버쉽" standing for "유료".
QString membershipCardTitle(const AiUsageStatus &usage, const std::optional<MembershipBillingStatus> &billing);
// "6월 30일까지": the last usable day of the period, or "기간 정보 없음".
QString membershipPeriodText(const AiUsageStatus &usage, const std::optional<MembershipBillingStatus> &billing);
