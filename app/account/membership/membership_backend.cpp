#include "membership_backend.h"

#include "host/system_open.h"

namespace {

class CloudMembershipBackend : public MembershipBackend {
public:
    QCoro::Task<CheckoutResult> startCheckout(QString plan) override
    {
        return CloudRepository::startCheckout(std::move(plan));
    }
    QCoro::Task<std::optional<PlanChangePreview>> previewPlanChange(QString plan) override
    {
        return CloudRepository::previewPlanChange(std::move(plan));
    }
    QCoro::Task<PlanChangeResult> confirmPlanChange(QString plan, qint64 expectedProrationCents) override
    {
        return CloudRepository::confirmPlanChange(std::move(plan), expectedProrationCents);
    }
    QCoro::Task<MembershipActionResult> cancelMembership() override { return CloudRepository::cancelMembership(); }
    QCoro::Task<MembershipActionResult> resumeMembership() override { return CloudRepository::resumeMembership(); }
    QCoro::Task<> openAddress(QString address) override { return openAddressWithSystem(std::move(address)); }
};

} // namespace

std::shared_ptr<MembershipBackend> makeCloudMembershipBackend()
{
    return std::make_shared<CloudMembershipBackend>();
}

QString storeSubscriptionsAddress()
{
    return QStringLiteral(CORVANTA_STORE_URL "/store/account/subscriptions");
}
