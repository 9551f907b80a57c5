#pragma once

#include <QString>

namespace engine {
class PlatformException;
}

// Whether a sign-in failure only says that the user gave up; such failures stay silent.
bool isCancellationMessage(const QString &message);

// The host's browser sign-in ended because its window was closed, or says it was cancelled.
bool isCancelledPlatformError(const engine::PlatformException &error);
