#include <QQuickItem>
#include <QScreen>
#include <QTest>

#include "app_delegate.h"
#include "channel_harness.h"
#include "channels/channel_names.h"
#include "engine/method_channel.h"
#include "main_flutter_window.h"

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

    void windowIsCentredAtItsSizeWithAMinimum()
    {
        QCOMPARE(window->size(), QSize(1560, 980));
        QCOMPARE(window->minimumSize(), QSize(1280, 820));
        const QRect available = window->screen()->availableGeometry();
        QCOMPARE(window->x(), available.x() + (available.width() - 1560) / 2);
        QCOMPARE(window->y(), available.y() + (available.height() - 980) / 2);
        window->resize(1000, 600);
        QVERIFY(window->width() >= 1280 || window->minimumWidth() == 1280);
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
