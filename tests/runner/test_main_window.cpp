#include <QDir>
#include <QQuickItem>
#include <QScreen>
#include <QTest>

#include "app_delegate.h"
#include "application_library.h"
#include "channel_harness.h"
#include "channels/channel_names.h"
#include "engine/method_channel.h"
#include "main_flutter_window.h"
#include "window_placement.h"

using engine::MethodChannel;
using engine::MethodReply;

class TestMainWindow : public QObject {
    Q_OBJECT

    AppDelegate *delegate = nullptr;
    MainFlutterWindow *window = nullptr;

private slots:
    void initTestCase()
    {
        delegate = new AppDelegate(this);
        window = new MainFlutterWindow(delegate);
        window->setGeometry(10, 10, 300, 200); // whatever the window was made with
        QString error;
        QVERIFY2(window->awakeFromNib(&error), qPrintable(error));
    }

    void cleanupTestCase()
    {
        delete window;
    }

    void applicationLibraryIsBesideTheProgramUnlessTheVariableNamesOne()
    {
        const QByteArray saved = qgetenv("CORVANTA_APP_LIBRARY");
        qunsetenv("CORVANTA_APP_LIBRARY");
        QCOMPARE(applicationLibraryPath(),
                 QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../lib/corvanta/libcorvanta-app.so"));
        qputenv("CORVANTA_APP_LIBRARY", "/opt/test/libapp.so");
        QCOMPARE(applicationLibraryPath(), QStringLiteral("/opt/test/libapp.so"));
        qputenv("CORVANTA_APP_LIBRARY", saved);
    }

    void placementCentresTheFrameButKeepsItsCornerOnTheScreen_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("corner");
        QTest::newRow("fits") << QSize(1560, 980) << QRect(0, 0, 1920, 1200) << QPoint(180, 110);
        QTest::newRow("fits below a top panel") << QSize(1560, 980) << QRect(0, 32, 1920, 1168) << QPoint(180, 126);
        QTest::newRow("odd room rounds towards the corner") << QSize(1560, 980) << QRect(0, 0, 1921, 1201)
                                                            << QPoint(180, 110);
        QTest::newRow("second screen on the right") << QSize(1560, 980) << QRect(1920, 0, 2560, 1440)
                                                    << QPoint(2420, 230);
        QTest::newRow("too tall") << QSize(1560, 980) << QRect(0, 0, 1920, 900) << QPoint(180, 0);
        QTest::newRow("too small both ways") << QSize(1560, 980) << QRect(0, 0, 1366, 768) << QPoint(0, 0);
        QTest::newRow("too small under a panel, on a screen at an offset")
            << QSize(1560, 980) << QRect(-1366, 27, 1366, 741) << QPoint(-1366, 27);
    }

    void placementCentresTheFrameButKeepsItsCornerOnTheScreen()
    {
        QFETCH(QSize, frame);
        QFETCH(QRect, available);
        QFETCH(QPoint, corner);
        QCOMPARE(centredWindowPosition(frame, available), corner);
    }

    // The test screen (offscreen platform, 800 points wide) is smaller than the window.
    void windowOnASmallScreenKeepsItsSizeMinimumAndCornerOnTheScreen()
    {
        const QRect available = window->screen()->availableGeometry();
        QVERIFY2(available.width() < 1560, "the test needs a screen smaller than the window");
        QCOMPARE(window->size(), QSize(1560, 980));
        QCOMPARE(window->minimumSize(), QSize(1280, 820));
        QCOMPARE(window->framePosition(), available.topLeft());
    }

    void everyChannelAnswersUnknownMethodsWithNotImplemented_data()
    {
        QTest::addColumn<QString>("channel");
        for (const QString &name : {channel_names::keychain, channel_names::authCallback, channel_names::authSession,
                                    channel_names::profileImage, channel_names::appStorage,
                                    channel_names::audioPlayer, channel_names::pdfExport})
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyChannelAnswersUnknownMethodsWithNotImplemented()
    {
        QFETCH(QString, channel);
        engine::BinaryMessenger appEnd;
        engine::BinaryMessenger::connect(*window->viewController()->engineMessenger(), appEnd);
        const auto answered = callAndWait(MethodChannel(&appEnd, channel), "noSuchMethod");
        QVERIFY(answered);
        const MethodReply reply = *answered;
        QCOMPARE(reply.kind, MethodReply::Kind::NotImplemented);
        engine::BinaryMessenger::connect(*window->viewController()->engineMessenger(),
                                         *window->viewController()->appMessenger());
    }

    void observerTurnsEachTextIntoOneAuthCallback()
    {
        engine::BinaryMessenger appEnd;
        engine::BinaryMessenger::connect(*window->viewController()->engineMessenger(), appEnd);
        QStringList received;
        MethodChannel(&appEnd, channel_names::authCallback)
            .setMethodCallHandler([&](const engine::MethodCall &call, const engine::MethodResult &result) {
                QCOMPARE(call.method, std::string("authCallback"));
                received << QString::fromStdString(call.arguments.asString() ? *call.arguments.asString() : "<not text>");
                result.success();
            });

        emit delegate->corvantaAuthCallback(QVariant());
        emit delegate->corvantaAuthCallback(QVariant(5));
        emit delegate->corvantaAuthCallback(QVariant(QStringLiteral("corvantaai://login-callback#access_token=x")));
        QTest::qWait(50);
        QCOMPARE(received, QStringList{"corvantaai://login-callback#access_token=x"});
        engine::BinaryMessenger::connect(*window->viewController()->engineMessenger(),
                                         *window->viewController()->appMessenger());
    }

    void applicationRootIsInTheWindowWithItsTitle()
    {
        QCOMPARE(window->title(), QStringLiteral("CORVANTA AI"));
        QVERIFY(!window->contentItem()->childItems().isEmpty());
        QCOMPARE(window->color(), QColor("#E9EDF2"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
