#pragma once

#include "engine/method_channel.h"

// For a channel whose service this host does not offer (yet): every method is unknown.
inline engine::MethodCallHandler notImplementedHandler()
{
    return [](const engine::MethodCall &, const engine::MethodResult &result) { result.notImplemented(); };
}
