#include <cstdio>

#include <QApplication>

#include "application_id.h"
#include "app_delegate.h"
#include "channels/single_instance.h"
#include "desktop_application_service.h"
#include "main_flutter_window.h"
#include "qt_translations.h"
#include "scene_graph_choice.h"

int main(int argc, char *argv[])
{
    // Qt's FFmpeg media backend crashes without an audio device; GStreamer plays anywhere.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");

    // A later launch only hands its links over, before the application object (which would
    // connect to the display) exists: the shorter its life, the shorter the links it carries
    // stay on a command line that every local user can read.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QStringList urls = launchUrls(arguments);
    switch (SingleInstance::handOver(urls)) {
    case SingleInstance::HandOver::Delivered:
        return 0;
    case SingleInstance::HandOver::Failed:
        std::fprintf(stderr, "corvanta-ai: the running CORVANTA AI did not take the hand-over.\n");
        return 1;
    case SingleInstance::HandOver::NoRunningInstance:
        break;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CORVANTA AI"));
    QApplication::setDesktopFileName(applicationId());
    installQtKoreanTranslations(application);
    SingleInstance instance;
    if (!instance.listen())
        std::fprintf(stderr, "corvanta-ai: later launches cannot hand their links to this one.\n");

    chooseSceneGraphForDisplay();
    AppDelegate delegate;
    // URLs of this launch wait in the queue until the application takes them.
    delegate.openUrls(urls);
    QObject::connect(&instance, &SingleInstance::urlsReceived, &delegate, &AppDelegate::openUrls);
    MainFlutterWindow window(&delegate);
    const auto bringToFront = [&window] {
        window.raise();
        window.requestActivate();
    };
    QObject::connect(&instance, &SingleInstance::urlsReceived, &window, bringToFront);
    DesktopApplicationService desktop;
    QObject::connect(&desktop, &DesktopApplicationService::urlsOpened, &delegate, &AppDelegate::openUrls);
    QObject::connect(&desktop, &DesktopApplicationService::urlsOpened, &window, bringToFront);
    QObject::connect(&desktop, &DesktopApplicationService::activated, &window, bringToFront);
    QString errorText;
    if (!window.awakeFromNib(&errorText)) {
        std::fprintf(stderr, "corvanta-ai: %s\n", errorText.toLocal8Bit().constData());
        return 1;
    }
    desktop.registerOn(QDBusConnection::sessionBus(), QApplication::desktopFileName());
    window.show();
    return QApplication::exec();
}
