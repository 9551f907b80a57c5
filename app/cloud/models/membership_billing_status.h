#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "supabase/json.h"

// The billing state of the membership as the payment side reports it.
struct MembershipBillingStatus {
    QString plan;
    QString status;
    QString provider; // "stripe", "google_play" (managed in the store only) or "none"
    std::optional<QDateTime> currentPeriodStartedAt;
    std::optional<QDateTime> currentPeriodEndsAt;
    bool cancelAtPeriodEnd = false;
    qint64 paymentFailedCount = 0;
    std::optional<QDateTime> refundUntil;
    bool hasUsageAfterPayment = false;
    bool canRefund = false;
    QString actionLabel; // the action button's label, worded by the server
    QString refundStatus;
    std::optional<QDateTime> dataDeletionAt;

    static MembershipBillingStatus fromJson(const supabase::Json &map);

    // Stands in when the billing state cannot be read. Its label ("맴버쉽 결제") differs
    // on purpose from the reader's default ("맴버쉽 해제").
    static MembershipBillingStatus fallback();

    bool operator==(const MembershipBillingStatus &) const = default;
};
