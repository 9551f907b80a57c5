#pragma once

#include <string>

#include "engine/value.h"

namespace channel_args {

// A map whose keys are all texts (the shape every host channel expects of its arguments).
inline const engine::ValueMap *textKeyedMap(const engine::Value &arguments)
{
    const engine::ValueMap *map = arguments.asMap();
    if (!map)
        return nullptr;
    for (const auto &[key, value] : *map) {
        if (!key.isString())
            return nullptr;
    }
    return map;
}

// The text stored under key in a text-keyed map, or nullptr.
inline const std::string *text(const engine::ValueMap &map, const std::string &key)
{
    for (const auto &[k, v] : map) {
        if (k.asString() && *k.asString() == key)
            return v.asString();
    }
    return nullptr;
}

} // namespace channel_args
