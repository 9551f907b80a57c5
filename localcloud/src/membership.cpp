#include "membership.h"

#include "clock.h"
#include "users.h"

#include <cmath>

namespace localcloud::membership {
namespace {

constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;
constexpr std::int64_t kRefundWindowDays = 7;
constexpr std::int64_t kFreeQuotaBytes = 100LL * 1024 * 1024;
constexpr std::int64_t kPaidQuotaBytes = 10LL * 1024 * 1024 * 1024;

const Plan kPlans[] = {{"monthly", 5900, 30}, {"annual", 60180, 365}};

Json optionalText(const Database::Row &row, const char *column)
{
    const auto value = row.optionalText(column);
    return value ? Json(*value) : Json();
}

} // namespace

const Plan *findPlan(const std::string &name)
{
    for (const Plan &plan : kPlans)
        if (name == plan.name)
            return &plan;
    return nullptr;
}

Database::Row current(Database &db, const std::string &userId)
{
    return db.transaction([&] {
        db.execute("INSERT OR IGNORE INTO memberships (user_id) VALUES (?)", {userId});
        auto row = *db.queryOne("SELECT * FROM memberships WHERE user_id = ?", {userId});
        const auto endsAt = millisFromIso(row.text("period_ends_at"));
        const std::int64_t now = nowMillis();
        if (!isActive(row) || !endsAt || *endsAt > now)
            return row;
        if (row.integer("cancel_at_period_end") != 0) {
            db.execute("UPDATE memberships SET status = 'inactive', plan = 'none', cancel_at_period_end = 0"
                       " WHERE user_id = ?",
                       {userId});
        } else {
            const Plan *plan = findPlan(row.text("plan"));
            const std::int64_t periodMs = (plan ? plan->periodDays : 30) * kDayMs;
            std::int64_t start = *endsAt;
            while (start + periodMs <= now)
                start += periodMs;
            db.execute("UPDATE memberships SET period_started_at = ?, period_ends_at = ?, has_usage_after_payment = 0,"
                       " refund_until = NULL WHERE user_id = ?",
                       {isoFromMillis(start), isoFromMillis(start + periodMs), userId});
        }
        return *db.queryOne("SELECT * FROM memberships WHERE user_id = ?", {userId});
    });
}

bool isActive(const Database::Row &row)
{
    return row.text("status") == "active";
}

bool canRefund(const Database::Row &row, std::int64_t nowMs)
{
    const auto until = millisFromIso(row.text("refund_until"));
    return isActive(row) && until && *until > nowMs && row.integer("has_usage_after_payment") == 0;
}

bool isStoreManaged(const Database::Row &row)
{
    return row.text("provider") == "google_play";
}

bool refundWasOffered(Database &db, const std::string &userId)
{
    return db.queryOne("SELECT 1 AS offered FROM refund_offers WHERE user_id = ?", {userId}).has_value();
}

void activate(Database &db, const std::string &userId, const Plan &plan)
{
    const std::int64_t now = nowMillis();
    db.execute("INSERT OR IGNORE INTO memberships (user_id) VALUES (?)", {userId});
    db.execute("UPDATE memberships SET plan = ?, status = 'active', provider = 'stripe',"
               " started_at = COALESCE(CASE WHEN status = 'active' THEN started_at END, ?),"
               " period_started_at = ?, period_ends_at = ?, cancel_at_period_end = 0, payment_failed_count = 0,"
               " refund_until = ?, has_usage_after_payment = 0, refund_status = 'none', ever_subscribed = 1,"
               " preview_proration = NULL, preview_at = NULL WHERE user_id = ?",
               {plan.name, isoFromMillis(now), isoFromMillis(now), isoFromMillis(now + plan.periodDays * kDayMs),
                isoFromMillis(now + kRefundWindowDays * kDayMs), userId});
}

std::int64_t prorationCents(const Database::Row &row, std::int64_t nowMs)
{
    const auto start = millisFromIso(row.text("period_started_at"));
    const auto end = millisFromIso(row.text("period_ends_at"));
    const Plan *plan = findPlan(row.text("plan"));
    if (!start || !end || !plan || *end <= *start || *end <= nowMs)
        return 0;
    const double remaining = static_cast<double>(*end - std::max(nowMs, *start)) / static_cast<double>(*end - *start);
    return -static_cast<std::int64_t>(std::llround(remaining * static_cast<double>(plan->priceKrw)));
}

Database::Row usage(Database &db, const std::string &userId)
{
    db.execute("INSERT OR IGNORE INTO ai_usage (user_id) VALUES (?)", {userId});
    return *db.queryOne("SELECT * FROM ai_usage WHERE user_id = ?", {userId});
}

Json billingStatusJson(Database &db, const std::string &userId)
{
    const auto row = current(db, userId);
    const std::int64_t now = nowMillis();
    const bool active = isActive(row);
    const bool refundable = canRefund(row, now);
    // Status reads come every few seconds while a payment is polled: write only a change, so
    // reads do not queue behind the writers.
    if (refundable != refundWasOffered(db, userId)) {
        if (refundable)
            db.execute("INSERT OR IGNORE INTO refund_offers (user_id) VALUES (?)", {userId});
        else
            db.execute("DELETE FROM refund_offers WHERE user_id = ?", {userId});
    }
    const std::string label = !active                                    ? "맴버쉽 결제"
        : row.integer("cancel_at_period_end") != 0                        ? "맴버쉽 재갱신"
        : refundable                                                      ? "취소 및 환불"
                                                                          : "맴버쉽 해제";
    const auto user = users::findById(db, userId);
    const auto deletion = user ? users::dataDeletionAt(*user) : std::nullopt;
    return {
        {"plan", row.text("plan")},
        {"status", row.text("status")},
        {"provider", row.text("provider")},
        {"currentPeriodStartedAt", optionalText(row, "period_started_at")},
        {"currentPeriodEndsAt", optionalText(row, "period_ends_at")},
        {"cancelAtPeriodEnd", row.integer("cancel_at_period_end") != 0},
        {"paymentFailedCount", row.integer("payment_failed_count")},
        {"refundUntil", optionalText(row, "refund_until")},
        {"hasUsageAfterPayment", row.integer("has_usage_after_payment") != 0},
        {"canRefund", refundable},
        {"actionLabel", label},
        {"refundStatus", row.text("refund_status")},
        {"dataDeletionAt", deletion ? Json(*deletion) : Json()},
    };
}

Json aiUsageStatusJson(Database &db, const std::string &userId)
{
    const auto member = current(db, userId);
    const auto free = usage(db, userId);
    const bool active = isActive(member);
    const std::int64_t total = free.integer("free_total_seconds");
    const std::int64_t used = std::min(free.integer("free_used_seconds"), total);
    const std::int64_t noteTotal = free.integer("free_note_total");
    const std::int64_t notesUsed = std::min(free.integer("free_note_used"), noteTotal);
    const bool freeLeft = used < total || notesUsed < noteTotal;
    return {
        {"freeTotalSeconds", total},
        {"freeUsedSeconds", used},
        {"freeRemainingSeconds", total - used},
        {"freeNoteTotalCount", noteTotal},
        {"freeNoteUsedCount", notesUsed},
        {"freeNoteRemainingCount", noteTotal - notesUsed},
        {"membershipPlan", active ? member.text("plan") : std::string("none")},
        {"membershipStatus", member.text("status")},
        {"membershipStartedAt", active ? optionalText(member, "started_at") : Json()},
        {"membershipEndsAt", active ? optionalText(member, "period_ends_at") : Json()},
        {"hasActiveMembership", active},
        {"unlimited", active},
        {"everSubscribed", member.integer("ever_subscribed") != 0},
        {"freeBenefitActive", !active && freeLeft},
    };
}

Json storageQuotaJson(Database &db, const std::string &userId)
{
    const auto member = current(db, userId);
    const bool active = isActive(member);
    const auto used = db.queryOne(
        "SELECT COALESCE(SUM(size_bytes), 0) AS used FROM cloud_recording_objects WHERE user_id = ? AND status = 'active'",
        {userId});
    return {
        {"plan", active ? member.text("plan") : std::string("free")},
        {"quotaBytes", active ? kPaidQuotaBytes : kFreeQuotaBytes},
        {"usedBytes", used->integer("used")},
        {"membershipEndsAt", active ? optionalText(member, "period_ends_at") : Json()},
    };
}

void noteUsage(Database &db, const std::string &userId)
{
    db.execute("UPDATE memberships SET has_usage_after_payment = 1 WHERE user_id = ? AND status = 'active'", {userId});
}

} // namespace localcloud::membership
