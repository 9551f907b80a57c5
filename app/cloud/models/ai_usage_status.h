#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "supabase/json.h"

// The free AI allowance and the membership flags.
struct AiUsageStatus {
    qint64 freeTotalSeconds = 0;
    qint64 freeUsedSeconds = 0;
    qint64 freeRemainingSeconds = 0;
    qint64 freeNoteTotalCount = 0;
    qint64 freeNoteUsedCount = 0;
    qint64 freeNoteRemainingCount = 0;
    QString membershipPlan;
    QString membershipStatus;
    std::optional<QDateTime> membershipStartedAt;
    std::optional<QDateTime> membershipEndsAt;
    bool hasActiveMembership = false;
    bool unlimited = false;
    bool everSubscribed = false;
    bool freeBenefitActive = false;

    // Used and remaining values are clamped into 0 .. their total. A negative total has no
    // such range: throws std::invalid_argument, which the caller of the read receives.
    static AiUsageStatus fromJson(const supabase::Json &map);

    // Stands in when the status cannot be read: an account whose free allowance is spent.
    static AiUsageStatus fallback();

    bool operator==(const AiUsageStatus &) const = default;
};
