#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "supabase/json.h"

// The price preview of a plan change.
struct PlanChangePreview {
    QString currentPlan;
    QString newPlan;
    qint64 newPriceKrw = 0;
    qint64 prorationCents = 0;
    qint64 immediateChargeCents = 0;
    qint64 amountDueCents = 0;
    std::optional<QString> cardLast4;
    std::optional<QString> cardBrand;
    std::optional<QDateTime> nextBillingAt; // local time

    // From the preview reply's "data"; `requestedPlan` stands in for a missing "newPlan".
    // The amounts must be JSON numbers (null counts as missing): any other value makes the
    // preview unreadable, answered as nothing, because a guessed price must never be shown.
    static std::optional<PlanChangePreview> fromJson(const supabase::Json &data,
                                                     const QString &requestedPlan);

    bool operator==(const PlanChangePreview &) const = default;
};
