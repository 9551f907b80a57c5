#include "sidebar_rules.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include "account/membership/membership_texts.h"
#include "workspace/common/recording_texts.h"

namespace {

const QString separator = QStringLiteral(" · ");

double clampedShare(qint64 part, qint64 total)
{
    return std::clamp(static_cast<double>(part) / static_cast<double>(total), 0.0, 1.0);
}

QString percentText(double ratio)
{
    return QString::number(static_cast<qint64>(std::floor(ratio * 100))) + u'%';
}

} // namespace

double storageUsageRatio(const StorageQuota &quota)
{
    return quota.quotaBytes <= 0 ? 0 : clampedShare(quota.usedBytes, quota.quotaBytes);
}

double aiTimeRatio(const AiUsageStatus &usage)
{
    // Without the billing status: the usage record's own membership flags.
    if (isPaidMembership(usage, std::nullopt))
        return 1;
    return usage.freeTotalSeconds <= 0 ? 0 : clampedShare(usage.freeRemainingSeconds, usage.freeTotalSeconds);
}

double aiNoteRatio(const AiUsageStatus &usage)
{
    if (isPaidMembership(usage, std::nullopt))
        return 1;
    return usage.freeNoteTotalCount <= 0 ? 0 : clampedShare(usage.freeNoteRemainingCount, usage.freeNoteTotalCount);
}

std::optional<int> deletionDaysLeft(const std::optional<MembershipBillingStatus> &billing, const QDateTime &now)
{
    if (!billing || !billing->dataDeletionAt)
        return std::nullopt;
    const qint64 hours = now.secsTo(*billing->dataDeletionAt) / 3600; // truncated toward zero
    return hours > 0 ? static_cast<int>((hours + 23) / 24) : 0;
}

QString deletionNoticeText(int daysLeft)
{
    return daysLeft <= 0 ? QStringLiteral("오늘 삭제 예정") : QStringLiteral("데이터 삭제 D-%1").arg(daysLeft);
}

AiUsageCardTexts aiUsageCardTexts(const AiUsageStatus &usage, const std::optional<MembershipBillingStatus> &billing)
{
    AiUsageCardTexts texts;
    const bool paid = isPaidMembership(usage, billing);
    if (!paid && !usage.freeBenefitActive) {
        texts.freeBenefitEnded = true;
        return texts;
    }
    // The bars follow the usage status alone, even when only the billing status says paid.
    texts.time.ratio = aiTimeRatio(usage);
    texts.notes.ratio = aiNoteRatio(usage);
    if (paid) {
        texts.time.detail = QStringLiteral("사용 시간 제한 없음");
        texts.notes.detail = QStringLiteral("생성 횟수 제한 없음");
        texts.footnote = membershipCardTitle(usage, billing) + separator + membershipPeriodText(usage, billing) +
                         separator + QStringLiteral("맴버쉽 관리");
        return texts;
    }
    texts.time.value = percentText(texts.time.ratio);
    texts.time.detail = QStringLiteral("%1분 / %2분").arg(remainingFreeMinutes(usage)).arg(secondsToMinutesCeil(usage));
    texts.notes.value = QStringLiteral("%1회").arg(usage.freeNoteRemainingCount);
    texts.notes.detail =
        QStringLiteral("%1회 / %2회").arg(usage.freeNoteRemainingCount).arg(usage.freeNoteTotalCount);
    texts.footnote = QStringLiteral("체험") + separator + QStringLiteral("맴버쉽 결제");
    return texts;
}

UsageMeterTexts storageMeterTexts(const std::optional<StorageQuota> &quota)
{
    // Without a quota the meter stands by at 0 of 100MB.
    const StorageQuota shown = quota.value_or(StorageQuota{104857600, 0});
    UsageMeterTexts texts;
    texts.ratio = storageUsageRatio(shown);
    texts.value = percentText(texts.ratio);
    texts.detail = formatStorageBytes(shown.usedBytes) + QStringLiteral(" / ") + formatStorageBytes(shown.quotaBytes);
    return texts;
}

FootnoteParts splitFootnote(const QString &text)
{
    QStringList pieces = text.split(separator);
    if (pieces.size() < 2)
        return {text, QString()};
    const QString last = pieces.takeLast();
    return {pieces.join(separator) + separator, last};
}

QString footnoteMarkup(const FootnoteParts &parts)
{
    QString markup = parts.lead.toHtmlEscaped();
    if (!parts.highlight.isEmpty())
        markup += QStringLiteral("<span style=\"color:#9B4DFF; font-weight:900\">") + parts.highlight.toHtmlEscaped() +
                  QStringLiteral("</span>");
    return markup;
}
