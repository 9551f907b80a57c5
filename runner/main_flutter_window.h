#pragma once

#include <QElapsedTimer>
#include <QQuickWindow>

#include "engine/view_controller.h"

class AppDelegate;
class CorvantaAudioPlayer;
class KeychainBridge;

// The single main window: hosts the application's view and registers the host's channels.
class MainFlutterWindow : public QQuickWindow {
    Q_OBJECT
public:
    explicit MainFlutterWindow(AppDelegate *delegate);
    ~MainFlutterWindow() override;

    // Window set-up; false (with errorText filled) when the application could not start.
    bool awakeFromNib(QString *errorText);

    engine::ViewController *viewController() const { return viewController_; }
    KeychainBridge *keychainBridge() const { return keychainBridge_; }

private:
    void registerChannels();
    void observeAuthCallbacks();

    AppDelegate *delegate_;
    CorvantaAudioPlayer *audioPlayer_;  // a child of the window
    KeychainBridge *keychainBridge_; // a child of the window
    engine::ViewController *viewController_ = nullptr;
};
