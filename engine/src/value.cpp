#include "engine/value.h"

namespace engine {

const Value *Value::find(std::string_view key) const
{
    const ValueMap *map = asMap();
    if (!map)
        return nullptr;
    // Maps here are small and keep insertion order, so a linear scan beats building an index.
    for (const auto &[k, v] : *map) {
        const std::string *text = k.asString();
        if (text && *text == key)
            return &v;
    }
    return nullptr;
}

} // namespace engine
