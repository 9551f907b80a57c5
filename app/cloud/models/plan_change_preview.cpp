#include "plan_change_preview.h"

#include "json_reading.h"

#include <limits>

namespace {

// The amount under `key`, nothing when it is missing or null; false when it is present
// but not a number.
bool readAmount(const supabase::Json &data, const char *key, std::optional<qint64> &out)
{
    const supabase::Json &value = jsonField(data, key);
    if (value.is_null())
        return true;
    if (!value.is_number())
        return false;
    out = asInt(value);
    return true;
}

qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

} // namespace

std::optional<PlanChangePreview> PlanChangePreview::fromJson(const supabase::Json &data,
                                                             const QString &requestedPlan)
{
    std::optional<qint64> newPrice, proration, immediateCharge, amountDue, currentPrice;
    if (!readAmount(data, "newPriceKrw", newPrice) || !readAmount(data, "prorationCents", proration)
        || !readAmount(data, "immediateChargeCents", immediateCharge)
        || !readAmount(data, "amountDueCents", amountDue)
        || !readAmount(data, "currentPriceKrw", currentPrice))
        return std::nullopt;

    PlanChangePreview preview;
    preview.currentPlan = textOr(data, "currentPlan", QString());
    preview.newPlan = textOr(data, "newPlan", requestedPlan);
    preview.newPriceKrw = newPrice.value_or(0);
    preview.prorationCents = proration.value_or(0);
    preview.immediateChargeCents =
        immediateCharge.value_or(saturatingAdd(preview.newPriceKrw, preview.prorationCents));
    preview.amountDueCents = amountDue.value_or(preview.immediateChargeCents);
    preview.cardLast4 = textValue(data, "cardLast4");
    preview.cardBrand = textValue(data, "cardBrand");
    preview.nextBillingAt = toLocal(parseDate(jsonField(data, "nextBillingAt")));
    return preview;
}
