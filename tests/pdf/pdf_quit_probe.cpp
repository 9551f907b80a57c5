// Starts a long export and quits at once, as a user closing the window right after "PDF 저장".
#include <QApplication>
#include <QTimer>

#include "channels/channel_names.h"
#include "channels/pdf_export_channel.h"
#include "engine/binary_messenger.h"
#include "engine/method_channel.h"

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    engine::BinaryMessenger host;
    engine::BinaryMessenger app;
    engine::BinaryMessenger::connect(host, app);
    QObject owner;
    engine::MethodChannel(&host, channel_names::pdfExport).setMethodCallHandler(pdfExportChannelHandler(&owner));
    std::string body;
    for (int i = 0; i < 4000; ++i)
        body += "01:05  화자 1: 오늘 회의에서는 다음 분기 계획을 논의했습니다.\n";
    engine::ValueList sections{engine::ValueMap{{engine::Value("title"), engine::Value("전사")}, {engine::Value("body"), engine::Value(body)}}};
    engine::MethodChannel(&app, channel_names::pdfExport)
        .invokeMethod("savePdf", engine::ValueMap{{engine::Value("title"), engine::Value("종료 중 저장")},
                                                  {engine::Value("fileName"), engine::Value("종료 중 저장")},
                                                  {engine::Value("sections"), engine::Value(sections)}});
    // Quit as soon as the call has been handed to the host (the handler runs on the next turn).
    QTimer::singleShot(0, &application, [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
    return application.exec();
}
