#pragma once

class QQmlEngine;
class QQuickWindow;

namespace engine {

class BinaryMessenger;
class Lifecycle;

// What the application library is given when the engine starts it.
struct AppContext {
    BinaryMessenger *messenger = nullptr; // the application's end of the channels
    QQmlEngine *qmlEngine = nullptr;
    QQuickWindow *window = nullptr;
    Lifecycle *lifecycle = nullptr;
};

// The one symbol the application library exports. It creates the root view in the window and
// returns 0, or returns non-zero after writing why to stderr.
using AppEntryPoint = int (*)(const AppContext *context);
inline constexpr const char *kAppEntryPointSymbol = "corvanta_app_main";

} // namespace engine
