#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "cloud/models/ai_usage_status.h"
#include "cloud/models/membership_billing_status.h"

// The membership's money, dates and choices, shared by the membership dialog, its actions and
// the status card of the settings page. Amounts are whole Korean won.

inline constexpr qint64 monthlyPriceKrw = 5900;
// Twelve months less 15 %.
inline constexpr qint64 annualPriceKrw = 60180;

// "₩5,900": the won sign, then the digits grouped by threes with commas.
QString formatWon(qint64 amount);
// "57,230원", "-2,950원": the plan change confirmation's format.
QString formatWonSuffix(qint64 amount);

// The last day the membership can be used: the end in local time less 24 hours, as
// "2026.02.28". Empty without a date.
QString formatLastUsableDay(const std::optional<QDateTime> &end);

// What the membership dialog shows, chosen from the two records (first match wins).
enum class MembershipDialogMode {
    annualMember,   // active annual membership: nothing to buy
    switchToAnnual, // active monthly membership: the upgrade
    otherActive,    // active, plan neither monthly nor annual
    newPurchase,    // no active membership
};
MembershipDialogMode membershipDialogMode(const AiUsageStatus &usage, const MembershipBillingStatus &billing);

// The unused share of the current monthly period, worth up to one monthly price; 0 without a
// usable period or when it is over.
qint64 remainingMonthlyCreditKrw(const MembershipBillingStatus &billing, const QDateTime &now);
// The annual price less the credit, 0 at the least.
qint64 annualUpgradeChargeKrw(qint64 creditKrw);

// "연간" for the "annual" billing plan, "월간" for any other.
QString planWord(const QString &plan);

// The plan word of the current membership: the usage record's label, where "체험" (active
// through the billing status alone) becomes "연간" for an annual billing plan, else "월간".
QString currentMembershipPlanText(const AiUsageStatus &usage, const MembershipBillingStatus &billing);
// "2026.02.28까지 사용할 수 있습니다." from the billing period's end, else the usage record's;
// `missing` when neither has one.
QString lastUsableDayLine(const AiUsageStatus &usage, const MembershipBillingStatus &billing, const QString &missing);

// What the manage button does, read from the server's label for it.
enum class MembershipManageAction { cancel, refund, resume };
MembershipManageAction manageActionFor(const QString &actionLabel);
// The question the manage confirmation asks.
QString manageConfirmationMessage(MembershipManageAction action);
