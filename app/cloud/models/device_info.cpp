#include "device_info.h"

#include "json_reading.h"

DeviceInfo DeviceInfo::fromJson(const supabase::Json &map)
{
    DeviceInfo device;
    device.productName = textValue(map, "productName")
                             .value_or(textValue(map, "product_name")
                                           .value_or(textOr(map, "penName", QStringLiteral("AI Quillon"))));
    device.serialNumber = textValue(map, "serialNumber").value_or(textOr(map, "serial_number", QString()));
    return device;
}
