#pragma once

#include <memory>

#include <QLibrary>
#include <QObject>
#include <QString>

#include "engine/binary_messenger.h"
#include "engine/export.h"
#include "engine/lifecycle.h"

class QQmlEngine;
class QQuickWindow;

namespace engine {

// Our stand-in for the UI engine's view controller: owns the QML engine and both ends of the
// messenger, loads the application library and starts it in the window.
class ENGINE_EXPORT ViewController : public QObject {
    Q_OBJECT
public:
    explicit ViewController(QQuickWindow *window, QObject *parent = nullptr);
    ~ViewController() override;

    // The host's end of the channels.
    BinaryMessenger *engineMessenger() { return &hostMessenger_; }
    BinaryMessenger *appMessenger() { return &appMessenger_; }
    QQmlEngine *qmlEngine() const { return qmlEngine_.get(); }
    Lifecycle *lifecycle() { return &lifecycle_; }

    // Loads the application library at libraryPath (the host decides where it lives) and calls
    // its entry point. On failure returns false and fills errorText with a message for the user.
    bool runApplication(const QString &libraryPath, QString *errorText);

private:
    QQuickWindow *window_;
    BinaryMessenger hostMessenger_;
    BinaryMessenger appMessenger_;
    Lifecycle lifecycle_;
    std::unique_ptr<QQmlEngine> qmlEngine_;
    QLibrary library_;
};

} // namespace engine
