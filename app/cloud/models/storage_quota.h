#pragma once

#include <QtGlobal>

#include "supabase/json.h"

// The cloud storage allowance, in bytes.
struct StorageQuota {
    qint64 quotaBytes = 0;
    qint64 usedBytes = 0;

    // Reads "quota_bytes" and "used_bytes" only: the repository maps the reply onto them.
    static StorageQuota fromJson(const supabase::Json &map);

    bool operator==(const StorageQuota &) const = default;
};
