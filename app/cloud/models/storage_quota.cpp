#include "storage_quota.h"

#include "json_reading.h"

StorageQuota StorageQuota::fromJson(const supabase::Json &map)
{
    StorageQuota quota;
    quota.quotaBytes = asInt(jsonField(map, "quota_bytes"));
    quota.usedBytes = asInt(jsonField(map, "used_bytes"));
    return quota;
}
