#include "plan_change_texts.h"

#include "membership_rules.h"
#include "ui/display_text.h"

#include <limits>

namespace {

// a − b, held at the ends of the range: the amounts are the server's and may be anything.
qint64 saturatingDifference(qint64 a, qint64 b)
{
    qint64 difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return difference;
}

QString paymentMethodText(const PlanChangePreview &preview)
{
    if (!preview.cardLast4 || preview.cardLast4->isEmpty())
        return QStringLiteral("저장된 결제수단");
    const QString brand = preview.cardBrand && !preview.cardBrand->isEmpty() ? preview.cardBrand->toUpper()
                                                                            : QStringLiteral("카드");
    return display_text::isolate(brand) + QStringLiteral(" **** ") + display_text::isolate(*preview.cardLast4);
}

} // namespace

QVariantMap PlanChangeTexts::toVariantMap() const
{
    return {
        {QStringLiteral("title"), title},
        {QStringLiteral("currentPlan"), currentPlan},
        {QStringLiteral("newPlan"), newPlan},
        {QStringLiteral("newPrice"), newPrice},
        {QStringLiteral("headline"), headline},
        {QStringLiteral("detail"), detail},
        {QStringLiteral("paymentMethod"), paymentMethod},
        {QStringLiteral("nextBilling"), nextBilling},
    };
}

PlanChangeTexts planChangeTexts(const PlanChangePreview &preview)
{
    const qint64 due = preview.amountDueCents;
    const qint64 immediate = preview.immediateChargeCents;
    const qint64 proration = preview.prorationCents;
    const bool monthlyToAnnual =
        preview.newPlan == QStringLiteral("annual") && preview.currentPlan == QStringLiteral("monthly");

    PlanChangeTexts texts;
    texts.title = monthlyToAnnual ? QStringLiteral("연간 맴버쉽으로 변경") : QStringLiteral("월간 맴버쉽으로 변경");
    texts.currentPlan = planWord(preview.currentPlan);
    texts.newPlan = planWord(preview.newPlan);
    texts.newPrice = formatWonSuffix(preview.newPriceKrw) + QStringLiteral(" / ") +
                     (preview.newPlan == QStringLiteral("annual") ? QStringLiteral("년") : QStringLiteral("월"));

    if (due <= 0) {
        texts.headline = QStringLiteral("추가 결제 없음");
        texts.detail = QStringLiteral("잔여 크레딧으로 차액 ") + formatWonSuffix(immediate) +
                       QStringLiteral(" 전액이 자동 차감됩니다.");
    } else {
        texts.headline = QStringLiteral("오늘 카드 청구 ") + formatWonSuffix(due);
        if (due < immediate) {
            texts.detail = QStringLiteral("차액 ") + formatWonSuffix(immediate) + QStringLiteral(" 중 잔여 크레딧 ") +
                           formatWonSuffix(saturatingDifference(immediate, due)) + QStringLiteral(" 자동 차감.");
        } else if (monthlyToAnnual && proration < 0) {
            // U+2212 MINUS SIGN, not a hyphen.
            texts.detail = QStringLiteral("새 연간 정가 ") + formatWonSuffix(preview.newPriceKrw) +
                           QStringLiteral(" \u2212 월간 잔여 가치 ") + formatWonSuffix(saturatingDifference(0, proration)) + QStringLiteral(" = ") +
                           formatWonSuffix(due) + QStringLiteral(".");
        }
    }

    texts.paymentMethod = QStringLiteral("결제수단: ") + paymentMethodText(preview);
    texts.nextBilling = QStringLiteral("다음 자동결제일: ") +
                        (preview.nextBillingAt ? preview.nextBillingAt->date().toString(QStringLiteral("yyyy.MM.dd"))
                                               : QStringLiteral("확인 중"));
    return texts;
}
