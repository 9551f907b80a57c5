#pragma once

#include <QString>
#include <QVariantMap>

#include "cloud/models/plan_change_preview.h"

// What the plan change confirmation shows for a server's preview, amounts as they stand (the
// server's minor units of won are whole won).
struct PlanChangeTexts {
    QString title;
    QString currentPlan;
    QString newPlan;
    QString newPrice;
    QString headline;
    QString detail; // empty: no detail line
    QString paymentMethod;
    QString nextBilling;

    // The same texts keyed by their names, for the view.
    QVariantMap toVariantMap() const;

    bool operator==(const PlanChangeTexts &) const = default;
};

PlanChangeTexts planChangeTexts(const PlanChangePreview &preview);
