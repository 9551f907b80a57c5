// Membership functions: "sync-membership", "stripe-checkout" (checkout address, plan change
// preview and confirmation), "stripe-cancel", "stripe-resume".

#include "clock.h"
#include "cloud.h"
#include "crypto.h"
#include "functions.h"
#include "http.h"
#include "membership.h"

namespace localcloud {
namespace {

// A confirmation must quote the amount of a preview shown this recently; the amount is
// fixed at the preview, as the payment provider fixes its proration date.
constexpr std::int64_t kPreviewLifetimeMs = 15 * 60 * 1000;
constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

void syncMembership(const FunctionCall &call)
{
    if (!call.requireUser())
        return;
    const auto row = membership::current(call.cloud.db, call.caller.userId);
    call.succeed({{"status", row.text("status")}, {"message", "맴버쉽 정보를 동기화했습니다."}});
}

constexpr const char *kStoreManaged = "Google Play 결제로 가입한 맴버쉽은 Google Play에서만 관리할 수 있습니다.";

bool isActiveMonthly(const Database::Row &row)
{
    return membership::isActive(row) && row.text("plan") == "monthly";
}

void preview(const FunctionCall &call, const membership::Plan &plan, const Database::Row &row)
{
    if (plan.name != std::string("annual") || !isActiveMonthly(row)) {
        call.refuse("연간 전환은 월간 맴버쉽 이용 중에만 할 수 있습니다.");
        return;
    }
    const std::int64_t now = nowMillis();
    const std::int64_t proration = membership::prorationCents(row, now);
    call.cloud.db.execute("UPDATE memberships SET preview_proration = ?, preview_at = ? WHERE user_id = ?",
                          {proration, now, call.caller.userId});
    call.succeed({{"action", "preview"},
                  {"data",
                   {{"currentPlan", "monthly"},
                    {"newPlan", plan.name},
                    {"currentPriceKrw", 5900},
                    {"newPriceKrw", plan.priceKrw},
                    {"prorationCents", proration},
                    {"immediateChargeCents", plan.priceKrw + proration},
                    {"amountDueCents", plan.priceKrw + proration},
                    {"cardLast4", "4242"},
                    {"cardBrand", "visa"},
                    {"nextBillingAt", isoFromMillis(now + plan.periodDays * kDayMs)}}}});
}

void confirm(const FunctionCall &call, const membership::Plan &plan, const Database::Row &row)
{
    const auto confirmed = call.body.find("confirmed");
    const auto expected = call.body.find("expectedProrationCents");
    if (confirmed == call.body.end() || *confirmed != true || expected == call.body.end()
        || !expected->is_number_integer()) {
        call.reject("invalid_request", "confirmed: true 와 expectedProrationCents(정수)가 필요합니다.");
        return;
    }
    if (plan.name != std::string("annual") || !isActiveMonthly(row)) {
        call.refuse("연간 전환은 월간 맴버쉽 이용 중에만 할 수 있습니다.");
        return;
    }
    const bool fresh = !row.isNull("preview_at") && nowMillis() - row.integer("preview_at") <= kPreviewLifetimeMs;
    if (!fresh || row.isNull("preview_proration") || expected->get<std::int64_t>() != row.integer("preview_proration")) {
        http::sendJson(call.res, 409,
                       {{"success", false},
                        {"error", "stale_proration"},
                        {"message", "결제 금액이 변경되었습니다. 플랜 변경 금액을 다시 확인해주세요."}});
        return;
    }
    membership::activate(call.cloud.db, call.caller.userId, plan);
    call.succeed({{"action", "switched"}, {"message", "연간 맴버쉽으로 변경되었습니다."}});
}

void stripeCheckout(const FunctionCall &call)
{
    if (!call.requireUser())
        return;
    const membership::Plan *plan = membership::findPlan(http::stringField(call.body, "plan").value_or(std::string()));
    if (!plan) {
        call.reject("invalid_plan", "plan은 monthly 또는 annual 이어야 합니다.");
        return;
    }
    const auto row = membership::current(call.cloud.db, call.caller.userId);
    const auto action = call.body.find("action");
    const bool planChange = action != call.body.end() && (*action == "preview" || *action == "confirm");
    if (planChange && membership::isStoreManaged(row)) {
        call.refuse(kStoreManaged);
        return;
    }
    if (action != call.body.end() && *action == "preview") {
        preview(call, *plan, row);
        return;
    }
    if (action != call.body.end() && *action == "confirm") {
        confirm(call, *plan, row);
        return;
    }
    if (action != call.body.end() && !action->is_null()) {
        call.reject("unknown_action", "지원하지 않는 요청입니다.");
        return;
    }
    if (membership::isActive(row)) {
        call.succeed({{"action", "preview"}, {"url", nullptr}, {"message", "이미 결제 중인 맴버쉽이 있습니다."}});
        return;
    }
    const std::string id = crypto::randomHex(16);
    call.cloud.db.execute("INSERT INTO checkout_sessions (id, user_id, plan, created_at) VALUES (?, ?, ?, ?)",
                          {id, call.caller.userId, plan->name, nowMillis()});
    call.succeed({{"action", "checkout"}, {"url", call.cloud.baseUrl + "/checkout/" + id}, {"message", ""}});
}

// The request carries no choice: inside the refund window it refunds and ends the
// membership now, otherwise it ends the membership at the end of the paid period. A user
// who was offered the refund and asks after the window has closed is refused instead, so
// that a confirmed refund never turns into something else.
void stripeCancel(const FunctionCall &call)
{
    if (!call.requireUser())
        return;
    Database &db = call.cloud.db;
    const std::string &userId = call.caller.userId;
    const auto row = membership::current(db, userId);
    if (!membership::isActive(row)) {
        call.refuse("이용 중인 맴버쉽이 없습니다.");
        return;
    }
    if (membership::isStoreManaged(row)) {
        call.refuse(kStoreManaged);
        return;
    }
    if (membership::canRefund(row, nowMillis())) {
        db.transaction([&] {
            db.execute("UPDATE memberships SET status = 'inactive', plan = 'none', refund_status = 'refunded',"
                       " cancel_at_period_end = 0, period_ends_at = ? WHERE user_id = ?",
                       {isoNow(), userId});
            db.execute("DELETE FROM refund_offers WHERE user_id = ?", {userId});
        });
        call.succeed({{"action", "refunded"}, {"message", "결제가 취소되고 환불이 접수되었습니다."}});
        return;
    }
    if (membership::refundWasOffered(db, userId)) {
        call.refuse("환불 가능 기간이 지났거나 결제 후 사용 이력이 있어 환불할 수 없습니다. "
                    "맴버쉽 해제로 다음 결제일에 해지할 수 있습니다.");
        return;
    }
    db.execute("UPDATE memberships SET cancel_at_period_end = 1 WHERE user_id = ?", {userId});
    call.succeed({{"action", "cancel_scheduled"}, {"message", "다음 결제일에 맴버쉽이 해지됩니다."}});
}

void stripeResume(const FunctionCall &call)
{
    if (!call.requireUser())
        return;
    const auto row = membership::current(call.cloud.db, call.caller.userId);
    if (membership::isStoreManaged(row)) {
        call.refuse(kStoreManaged);
        return;
    }
    if (!membership::isActive(row) || row.integer("cancel_at_period_end") == 0) {
        call.refuse("다시 갱신할 맴버쉽이 없습니다.");
        return;
    }
    call.cloud.db.execute("UPDATE memberships SET cancel_at_period_end = 0 WHERE user_id = ?", {call.caller.userId});
    call.succeed({{"action", "resumed"}, {"message", "맴버쉽이 다음 결제일에 자동으로 갱신됩니다."}});
}

} // namespace

void addMembershipFunctions(FunctionTable &table)
{
    table["sync-membership"] = syncMembership;
    table["stripe-checkout"] = stripeCheckout;
    table["stripe-cancel"] = stripeCancel;
    table["stripe-resume"] = stripeResume;
}

} // namespace localcloud
