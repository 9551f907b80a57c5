#pragma once

#include <QString>

#include "engine/method_channel.h"

namespace engine {
class BinaryMessenger;
class Lifecycle;
} // namespace engine

// The application's view of the host: the messenger end given at start-up and the lifecycle
// events. Tests install their own messenger end.
namespace app_host {

void install(engine::BinaryMessenger *messenger, engine::Lifecycle *lifecycle);
engine::BinaryMessenger *messenger();
engine::Lifecycle *lifecycle();

// A channel to the host by name, on the installed messenger.
engine::MethodChannel channel(const QString &name);

} // namespace app_host
