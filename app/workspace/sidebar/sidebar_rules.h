#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "cloud/models/ai_usage_status.h"
#include "cloud/models/membership_billing_status.h"
#include "cloud/models/storage_quota.h"

// The account block's rules: meters, the membership footnote and the deletion countdown (the
// plan's words are the membership's, in account/membership/membership_texts.h). The settings
// page uses the storage meter too.

// Used over quota, 0 to 1; 0 without a positive quota.
double storageUsageRatio(const StorageQuota &quota);

// Share of the free AI time (or notes) left, 0 to 1; full with an active or unlimited membership.
double aiTimeRatio(const AiUsageStatus &usage);
double aiNoteRatio(const AiUsageStatus &usage);

// Whole days until the account's data is deleted (0 once the day has come); nothing when no
// deletion is scheduled.
std::optional<int> deletionDaysLeft(const std::optional<MembershipBillingStatus> &billing, const QDateTime &now);
// "데이터 삭제 D-2", or "오늘 삭제 예정" from 0 days on.
QString deletionNoticeText(int daysLeft);

// One meter of the account block.
struct UsageMeterTexts {
    QString value;
    QString detail;
    double ratio = 0;

    bool operator==(const UsageMeterTexts &) const = default;
};

// What the AI usage card shows: the two meters and the footnote, or the "free benefit used up"
// card instead.
struct AiUsageCardTexts {
    bool freeBenefitEnded = false;
    UsageMeterTexts time;
    UsageMeterTexts notes;
    QString footnote;

    bool operator==(const AiUsageCardTexts &) const = default;
};

AiUsageCardTexts aiUsageCardTexts(const AiUsageStatus &usage, const std::optional<MembershipBillingStatus> &billing);

// The storage meter; a missing quota reads as 0 of 100MB.
UsageMeterTexts storageMeterTexts(const std::optional<StorageQuota> &quota);

// A footnote drawn with its last " · " piece highlighted: the lead keeps a trailing " · ".
struct FootnoteParts {
    QString lead;
    QString highlight;

    bool operator==(const FootnoteParts &) const = default;
};
FootnoteParts splitFootnote(const QString &text);
// The parts as rich text, the highlight in purple at weight 900.
QString footnoteMarkup(const FootnoteParts &parts);
