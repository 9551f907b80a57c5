#include "app_host.h"

#include <QPointer>

#include "engine/binary_messenger.h"
#include "engine/lifecycle.h"

namespace app_host {
namespace {
QPointer<engine::BinaryMessenger> installedMessenger;
QPointer<engine::Lifecycle> installedLifecycle;
} // namespace

void install(engine::BinaryMessenger *messenger, engine::Lifecycle *lifecycle)
{
    installedMessenger = messenger;
    installedLifecycle = lifecycle;
}

engine::BinaryMessenger *messenger()
{
    return installedMessenger;
}

engine::Lifecycle *lifecycle()
{
    return installedLifecycle;
}

engine::MethodChannel channel(const QString &name)
{
    return engine::MethodChannel(installedMessenger, name);
}

} // namespace app_host
