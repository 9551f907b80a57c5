#include "ai_usage_status.h"

#include "json_reading.h"

#include <stdexcept>

namespace {

qint64 clampToTotal(qint64 value, qint64 total, const char *what)
{
    if (total < 0)
        throw std::invalid_argument(std::string("negative total for ") + what);
    return qBound<qint64>(0, value, total);
}

} // namespace

AiUsageStatus AiUsageStatus::fromJson(const supabase::Json &map)
{
    AiUsageStatus status;
    status.freeTotalSeconds = asIntOr(jsonField(map, "freeTotalSeconds"), 18000);
    status.freeUsedSeconds =
        clampToTotal(asInt(jsonField(map, "freeUsedSeconds")), status.freeTotalSeconds, "freeUsedSeconds");
    status.freeRemainingSeconds = clampToTotal(
        asIntOr(jsonField(map, "freeRemainingSeconds"), status.freeTotalSeconds - status.freeUsedSeconds),
        status.freeTotalSeconds, "freeRemainingSeconds");

    status.freeNoteTotalCount = asIntOr(jsonField(map, "freeNoteTotalCount"), 3);
    status.freeNoteUsedCount = clampToTotal(asInt(jsonField(map, "freeNoteUsedCount")),
                                            status.freeNoteTotalCount, "freeNoteUsedCount");
    status.freeNoteRemainingCount = clampToTotal(
        asIntOr(jsonField(map, "freeNoteRemainingCount"), status.freeNoteTotalCount - status.freeNoteUsedCount),
        status.freeNoteTotalCount, "freeNoteRemainingCount");

    status.membershipPlan = textOr(map, "membershipPlan", QStringLiteral("none"));
    status.membershipStatus = textOr(map, "membershipStatus", QStringLiteral("inactive"));
    status.membershipStartedAt = parseDate(jsonField(map, "membershipStartedAt"));
    status.membershipEndsAt = parseDate(jsonField(map, "membershipEndsAt"));
    status.hasActiveMembership = flag(map, "hasActiveMembership");
    status.unlimited = flag(map, "unlimited");
    status.everSubscribed = flag(map, "everSubscribed");
    status.freeBenefitActive = flag(map, "freeBenefitActive");
    return status;
}

AiUsageStatus AiUsageStatus::fallback()
{
    AiUsageStatus status;
    status.freeTotalSeconds = 18000;
    status.freeUsedSeconds = 18000;
    status.freeRemainingSeconds = 0;
    status.freeNoteTotalCount = 3;
    status.freeNoteUsedCount = 3;
    status.freeNoteRemainingCount = 0;
    status.membershipPlan = QStringLiteral("none");
    status.membershipStatus = QStringLiteral("inactive");
    status.everSubscribed = true;
    return status;
}
