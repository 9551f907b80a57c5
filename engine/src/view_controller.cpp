#include "engine/view_controller.h"

#include <QQmlEngine>
#include <QQuickWindow>

#include "engine/app_entry.h"

namespace engine {

ViewController::ViewController(QQuickWindow *window, QObject *parent)
    : QObject(parent), window_(window), qmlEngine_(std::make_unique<QQmlEngine>())
{
    BinaryMessenger::connect(hostMessenger_, appMessenger_);
}

// The QML engine goes first, while the window and the application library's code still exist.
ViewController::~ViewController() = default;

bool ViewController::runApplication(const QString &libraryPath, QString *errorText)
{
    library_.setFileName(libraryPath);
    if (!library_.load()) {
        *errorText = QStringLiteral("The application library could not be loaded: %1").arg(library_.errorString());
        return false;
    }
    auto entry = reinterpret_cast<AppEntryPoint>(library_.resolve(kAppEntryPointSymbol));
    if (!entry) {
        *errorText = QStringLiteral("The application library %1 has no entry point %2.")
                         .arg(library_.fileName(), QString::fromLatin1(kAppEntryPointSymbol));
        return false;
    }
    const AppContext context{&appMessenger_, qmlEngine_.get(), window_, &lifecycle_};
    if (entry(&context) != 0) {
        *errorText = QStringLiteral("The application library failed to start.");
        return false;
    }
    return true;
}

} // namespace engine
