#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "base/failure_log.h"
#include "base/log_categories.h"
#include "cloud/cloud_repository.h"

// What the membership dialog and the status card ask of the cloud and the desktop. The
// program answers through CloudRepository and the desktop's opener; tests answer from a
// script. Callers hold it through a shared pointer so that it outlives their running calls.
class MembershipBackend {
public:
    virtual ~MembershipBackend() = default;

    // Failures are answers with the success flag false and a Korean text (a preview that
    // cannot be had is nothing), except the session guard's, which is raised: callers take
    // it through answerOrFailure.
    virtual QCoro::Task<CheckoutResult> startCheckout(QString plan) = 0;
    virtual QCoro::Task<std::optional<PlanChangePreview>> previewPlanChange(QString plan) = 0;
    virtual QCoro::Task<PlanChangeResult> confirmPlanChange(QString plan, qint64 expectedProrationCents) = 0;
    virtual QCoro::Task<MembershipActionResult> cancelMembership() = 0;
    virtual QCoro::Task<MembershipActionResult> resumeMembership() = 0;

    // Opens a web address in the user's browser and waits until the opener ends; fails when
    // the opener could not run or the address is not a web address.
    virtual QCoro::Task<> openAddress(QString address) = 0;
};

// The call's answer, or a default-constructed failure (no success, no message, no preview)
// when it raised, so that no operation is left half done (a busy button, a progress dialog
// over the window) by a failure that has no answer.
template <typename T>
QCoro::Task<T> answerOrFailure(QCoro::Task<T> call)
{
    try {
        T answer = co_await std::move(call);
        co_return answer;
    } catch (const std::exception &) {
        qCWarning(lcCloud) << "membership call failed without an answer:" << describeFailure(std::current_exception());
    }
    co_return T{};
}

// The cloud and xdg-open.
std::shared_ptr<MembershipBackend> makeCloudMembershipBackend();

// The store's page of the account's subscriptions, on the store's configured web host.
QString storeSubscriptionsAddress();
