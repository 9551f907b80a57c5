#include <cstdio>

#include <QApplication>

#include "app_delegate.h"
#include "channels/single_instance.h"
#include "frame_probe.h"
#include "main_flutter_window.h"
#include "scene_graph_choice.h"

int main(int argc, char *argv[])
{
    // Qt's FFmpeg media backend crashes without an audio device; GStreamer plays anywhere.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CORVANTA AI"));
    QApplication::setDesktopFileName(QStringLiteral("corvanta-ai"));

    const QStringList urls = launchUrls(QApplication::arguments());
    switch (SingleInstance::handOver(urls)) {
    case SingleInstance::HandOver::Delivered:
        return 0;
    case SingleInstance::HandOver::Failed:
        std::fprintf(stderr, "corvanta-ai: the running CORVANTA AI did not take the hand-over.\n");
        return 1;
    case SingleInstance::HandOver::NoRunningInstance:
        break;
    }
    SingleInstance instance;
    if (!instance.listen())
        std::fprintf(stderr, "corvanta-ai: later launches cannot hand their links to this one.\n");

    chooseSceneGraphForDisplay();
    AppDelegate delegate;
    // URLs of this launch wait in the queue until the application takes them.
    delegate.openUrls(urls);
    QObject::connect(&instance, &SingleInstance::urlsReceived, &delegate, &AppDelegate::openUrls);
    MainFlutterWindow window(&delegate);
    QObject::connect(&instance, &SingleInstance::urlsReceived, &window, [&window] {
        window.raise();
        window.requestActivate();
    });
    installFrameProbe(&window);
    QString errorText;
    if (!window.awakeFromNib(&errorText)) {
        std::fprintf(stderr, "corvanta-ai: %s\n", errorText.toLocal8Bit().constData());
        return 1;
    }
    window.show();
    return QApplication::exec();
}
