#pragma once

#include <QString>

#include "supabase/json.h"

// The user's registered recorder.
struct DeviceInfo {
    QString productName;
    QString serialNumber;

    // Takes the camelCase keys first, then the snake_case ones; an empty name is kept.
    static DeviceInfo fromJson(const supabase::Json &map);

    bool operator==(const DeviceInfo &) const = default;
};
