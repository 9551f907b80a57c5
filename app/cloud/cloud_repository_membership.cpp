// Membership actions. Each one answers a result for every failure after the session guard,
// so the membership dialog always has a text to show; the guard's own failure is raised.

#include "cloud_repository.h"

#include "base/failure_log.h"
#include "base/log_categories.h"
#include "cloud/models/json_reading.h"
#include "cloud_call.h"
#include "supabase/errors.h"

using supabase::Json;

namespace {

const QString kCheckoutFunction = QStringLiteral("stripe-checkout");

// After the session guard (whose failure is raised), the function's reply, or nothing when
// the call failed in any way.
QCoro::Task<std::optional<Json>> guardedReplyOrNothing(QString name, Json body)
{
    auto guard = cloud_call::guardSession();
    co_await std::move(guard);
    try {
        auto call = cloud_call::invokeFunction(name, std::move(body));
        co_return co_await std::move(call);
    } catch (...) {
        qCWarning(lcCloud) << name << "failed:" << describeFailure(std::current_exception());
        co_return std::nullopt;
    }
}

QCoro::Task<MembershipActionResult> membershipAction(QString function)
{
    auto call = guardedReplyOrNothing(std::move(function), nullptr);
    const auto reply = co_await std::move(call);
    if (!reply)
        co_return MembershipActionResult{false, QStringLiteral("요청을 처리하지 못했습니다."), QString()};
    co_return MembershipActionResult{cloud_call::isSuccess(*reply), cloud_call::textOrEmpty(*reply, "message"),
                                     cloud_call::textOrEmpty(*reply, "action")};
}

} // namespace

QCoro::Task<SyncResult> CloudRepository::syncMembership()
{
    auto call = guardedReplyOrNothing(QStringLiteral("sync-membership"), nullptr);
    const auto reply = co_await std::move(call);
    if (!reply)
        co_return SyncResult{false, QString(), QStringLiteral("맴버쉽 정보를 동기화하지 못했습니다.")};
    co_return SyncResult{cloud_call::isSuccess(*reply), cloud_call::textOrEmpty(*reply, "status"),
                         cloud_call::textOrEmpty(*reply, "message")};
}

QCoro::Task<CheckoutResult> CloudRepository::startCheckout(QString plan)
{
    Json body = {{"plan", plan.toStdString()}};
    auto call = guardedReplyOrNothing(kCheckoutFunction, std::move(body));
    const auto reply = co_await std::move(call);
    if (!reply)
        co_return CheckoutResult{QString(), QStringLiteral("결제 요청을 처리하지 못했습니다."), false, std::nullopt};

    const QString action = cloud_call::textOrEmpty(*reply, "action");
    // The server found a paid membership already running: a plan change is the way on, and
    // its address must not be opened as a second checkout.
    if (action == QLatin1String("preview"))
        co_return CheckoutResult{action, QStringLiteral("이미 결제 중인 맴버쉽이 있습니다. 플랜 변경을 이용해 주세요."),
                                 false, std::nullopt};
    const QString url = cloud_call::textOrEmpty(*reply, "url");
    co_return CheckoutResult{action, cloud_call::textOrEmpty(*reply, "message"), cloud_call::isSuccess(*reply),
                             url.isEmpty() ? std::nullopt : std::optional(url)};
}

QCoro::Task<std::optional<PlanChangePreview>> CloudRepository::previewPlanChange(QString plan)
{
    Json body = {{"plan", plan.toStdString()}, {"action", "preview"}};
    auto call = guardedReplyOrNothing(kCheckoutFunction, std::move(body));
    const auto reply = co_await std::move(call);
    if (!reply || !cloud_call::isSuccess(*reply)
        || cloud_call::textOrEmpty(*reply, "action") != QLatin1String("preview"))
        co_return std::nullopt;
    const auto data = cloud_call::payload(*reply);
    if (!data)
        co_return std::nullopt;
    try {
        co_return PlanChangePreview::fromJson(*data, plan);
    } catch (...) {
        qCWarning(lcCloud) << "plan change preview unreadable:" << describeFailure(std::current_exception());
        co_return std::nullopt;
    }
}

QCoro::Task<PlanChangeResult> CloudRepository::confirmPlanChange(QString plan, qint64 expectedProrationCents)
{
    const QString failureText = QStringLiteral("플랜 변경 요청을 처리하지 못했습니다.");
    auto guard = cloud_call::guardSession();
    co_await std::move(guard);
    Json body = {{"plan", plan.toStdString()},
                 {"action", "confirm"},
                 {"confirmed", true},
                 {"expectedProrationCents", static_cast<std::int64_t>(expectedProrationCents)}};
    try {
        auto call = cloud_call::invokeFunction(kCheckoutFunction, std::move(body));
        const Json reply = co_await std::move(call);
        const bool switched = cloud_call::isSuccess(reply)
            && cloud_call::textOrEmpty(reply, "action") == QLatin1String("switched");
        co_return PlanChangeResult{switched, cloud_call::textOrEmpty(reply, "message")};
    } catch (const supabase::FunctionException &refusal) {
        qCWarning(lcCloud) << "plan change refused:" << describeFailure(std::current_exception());
        // Only here is a refused call's body read: the server explains why the change was
        // not made (a changed price, a card problem), and the user needs that reason.
        const QString message = cloud_call::textOrEmpty(refusal.details(), "message");
        co_return PlanChangeResult{false, message.isEmpty() ? failureText : message};
    } catch (...) {
        qCWarning(lcCloud) << "plan change failed:" << describeFailure(std::current_exception());
        co_return PlanChangeResult{false, failureText};
    }
}

QCoro::Task<MembershipActionResult> CloudRepository::cancelMembership()
{
    auto action = membershipAction(QStringLiteral("stripe-cancel"));
    co_return co_await std::move(action);
}

QCoro::Task<MembershipActionResult> CloudRepository::resumeMembership()
{
    auto action = membershipAction(QStringLiteral("stripe-resume"));
    co_return co_await std::move(action);
}
