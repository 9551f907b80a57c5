// Membership, storage, usage and device functions of the signed-in user.

#include "cloud.h"
#include "http.h"
#include "membership.h"
#include "rpc.h"

namespace localcloud {
namespace {

// The three status functions answer {"success": true, "data": ...} for the caller.
RpcHandler statusFunction(Json (*data)(Database &, const std::string &))
{
    return [data](const RpcCall &call) {
        if (call.requireUser())
            http::sendJson(call.res, 200, {{"success", true}, {"data", data(call.cloud.db, call.caller.userId)}});
    };
}

void getMyQuillon(const RpcCall &call)
{
    if (!call.requireUser())
        return;
    const auto device = call.cloud.db.queryOne("SELECT * FROM devices WHERE user_id = ?", {call.caller.userId});
    if (!device) {
        http::sendJson(call.res, 200, nullptr);
        return;
    }
    http::sendJson(call.res, 200,
                   {{"productName", device->text("product_name")},
                    {"serialNumber", device->text("serial_number")},
                    {"registeredAt", device->text("registered_at")}});
}

} // namespace

void addMembershipRpcs(RpcTable &table)
{
    table["get_my_quillon"] = getMyQuillon;
    table["get_my_cloud_storage_quota"] = statusFunction(membership::storageQuotaJson);
    table["get_my_ai_usage_status"] = statusFunction(membership::aiUsageStatusJson);
    table["get_my_membership_billing_status"] = statusFunction(membership::billingStatusJson);
}

} // namespace localcloud
