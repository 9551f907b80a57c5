#include "main_flutter_window.h"

#include <QQuickItem>
#include <QScreen>

#include "app_delegate.h"
#include "application_library.h"
#include "channels/app_storage_channel.h"
#include "channels/audio_player_channel.h"
#include "channels/auth_callback_channel.h"
#include "channels/auth_session_channel.h"
#include "channels/channel_names.h"
#include "channels/corvanta_audio_player.h"
#include "channels/keychain_bridge.h"
#include "channels/pdf_export_channel.h"
#include "channels/profile_image_channel.h"
#include "window_placement.h"

MainFlutterWindow::MainFlutterWindow(AppDelegate *delegate)
    : delegate_(delegate), audioPlayer_(new CorvantaAudioPlayer(this)),
      keychainBridge_(new KeychainBridge(KeychainBridge::defaultService(), this))
{
}

MainFlutterWindow::~MainFlutterWindow()
{
    // The application's items were made by the QML engine; remove them while it still exists.
    const auto items = contentItem()->childItems();
    for (QQuickItem *item : items)
        delete item;
    delete viewController_;
}

bool MainFlutterWindow::awakeFromNib(QString *errorText)
{
    viewController_ = new engine::ViewController(this);
    if (!viewController_->runApplication(applicationLibraryPath(), errorText))
        return false;

    const QSize size(1560, 980);
    setGeometry(QRect(QPoint(0, 0), size));
    setMinimumSize(QSize(1280, 820));
    // The frame's corner is placed, so that a title bar never lands above the screen's top.
    if (QScreen *s = screen())
        setFramePosition(centredWindowPosition(size.grownBy(frameMargins()), s->availableGeometry()));

    registerChannels();
    observeAuthCallbacks();
    return true;
}

void MainFlutterWindow::registerChannels()
{
    engine::BinaryMessenger *messenger = viewController_->engineMessenger();
    // The keychain goes first so that it answers even before the other channels exist.
    KeychainBridge::registerWith(messenger, keychainBridge_);
    engine::MethodChannel(messenger, channel_names::authCallback).setMethodCallHandler(authCallbackChannelHandler());
    engine::MethodChannel(messenger, channel_names::authSession).setMethodCallHandler(authSessionChannelHandler());
    engine::MethodChannel(messenger, channel_names::profileImage).setMethodCallHandler(profileImageChannelHandler(this));
    engine::MethodChannel(messenger, channel_names::appStorage).setMethodCallHandler(appStorageChannelHandler());
    engine::MethodChannel(messenger, channel_names::audioPlayer).setMethodCallHandler(audioPlayerChannelHandler(audioPlayer_));
    engine::MethodChannel(messenger, channel_names::pdfExport).setMethodCallHandler(pdfExportChannelHandler(this));
}

void MainFlutterWindow::observeAuthCallbacks()
{
    engine::MethodChannel channel(viewController_->engineMessenger(), channel_names::authCallback);
    connect(delegate_, &AppDelegate::corvantaAuthCallback, this, [channel](const QVariant &object) {
        if (object.typeId() != QMetaType::QString)
            return;
        channel.invokeMethod("authCallback", object.toString().toStdString());
    });
}
