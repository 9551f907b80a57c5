// Account side data: the registered recorder, the storage quota, the AI allowance and the
// billing state. A "no" from the server gives null or the record's fallback; transport
// failures are raised.

#include "cloud_repository.h"

#include "cloud/models/json_reading.h"
#include "cloud_call.h"

using supabase::Json;

QCoro::Task<std::optional<DeviceInfo>> CloudRepository::fetchRegisteredDevice()
{
    auto call = cloud_call::guardedRpc(QStringLiteral("get_my_quillon"));
    const Json reply = co_await std::move(call);
    const auto device = asJsonMap(reply);
    if (!device)
        co_return std::nullopt;
    auto serial = textValue(*device, "serialNumber");
    if (!serial)
        serial = textValue(*device, "serial_number");
    if (!serial || serial->trimmed().isEmpty())
        co_return std::nullopt;
    co_return DeviceInfo::fromJson(*device);
}

QCoro::Task<std::optional<StorageQuota>> CloudRepository::fetchStorageQuota()
{
    auto call = cloud_call::guardedRpc(QStringLiteral("get_my_cloud_storage_quota"));
    const Json reply = co_await std::move(call);
    const auto data = cloud_call::payload(reply);
    if (!cloud_call::isSuccess(reply) || !data)
        co_return std::nullopt;
    const Json map = {{"plan", jsonField(*data, "plan")},
                      {"quota_bytes", jsonField(*data, "quotaBytes")},
                      {"used_bytes", jsonField(*data, "usedBytes")},
                      {"membership_ends_at", jsonField(*data, "membershipEndsAt")}};
    co_return StorageQuota::fromJson(map);
}

QCoro::Task<AiUsageStatus> CloudRepository::fetchAiUsageStatus()
{
    auto call = cloud_call::guardedRpc(QStringLiteral("get_my_ai_usage_status"));
    const Json reply = co_await std::move(call);
    const auto data = cloud_call::payload(reply);
    if (!cloud_call::isSuccess(reply) || !data)
        co_return AiUsageStatus::fallback();
    co_return AiUsageStatus::fromJson(*data);
}

QCoro::Task<MembershipBillingStatus> CloudRepository::fetchBillingStatus()
{
    auto call = cloud_call::guardedRpc(QStringLiteral("get_my_membership_billing_status"));
    const Json reply = co_await std::move(call);
    const auto data = cloud_call::payload(reply);
    if (!cloud_call::isSuccess(reply) || !data)
        co_return MembershipBillingStatus::fallback();
    co_return MembershipBillingStatus::fromJson(*data);
}
