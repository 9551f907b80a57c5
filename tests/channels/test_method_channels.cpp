#include <QSignalSpy>
#include <QTest>

#include "await.h"
#include "channel_harness.h"

#include "engine/binary_messenger.h"
#include "engine/method_channel.h"
#include "engine/platform_exception.h"

using engine::MethodCall;
using engine::MethodChannel;
using engine::MethodReply;
using engine::MethodResult;
using engine::Value;
using engine::ValueMap;

class TestMethodChannels : public QObject {
    Q_OBJECT

    engine::BinaryMessenger host;
    engine::BinaryMessenger app;

private slots:
    void init()
    {
        engine::BinaryMessenger::connect(host, app);
    }

    void appCallReachesHostHandlerAndReturnsValue()
    {
        MethodChannel hostSide(&host, "corvanta.ai/test");
        std::string seenMethod;
        Value seenArgs;
        hostSide.setMethodCallHandler([&](const MethodCall &call, const MethodResult &result) {
            seenMethod = call.method;
            seenArgs = call.arguments;
            result.success(ValueMap{{Value("echo"), call.arguments}});
        });

        MethodChannel appSide(&app, "corvanta.ai/test");
        const Value args = ValueMap{{Value("key"), Value("세션")}, {Value("n"), Value(7)}};
        const Value result = await(appSide.call("read", args));

        QCOMPARE(seenMethod, std::string("read"));
        QVERIFY(seenArgs == args);
        QVERIFY(result.find("echo") && *result.find("echo") == args);
    }

    void hostCallReachesAppHandler()
    {
        MethodChannel appSide(&app, "corvanta.ai/auth_callback");
        QStringList received;
        appSide.setMethodCallHandler([&](const MethodCall &call, const MethodResult &result) {
            received << QString::fromStdString(*call.arguments.asString());
            result.success();
        });
        MethodChannel hostSide(&host, "corvanta.ai/auth_callback");
        hostSide.invokeMethod("authCallback", Value("corvantaai://login-callback#a=1"));
        QTRY_COMPARE(received, QStringList{"corvantaai://login-callback#a=1"});
    }

    void errorReplyBecomesPlatformException()
    {
        MethodChannel hostSide(&host, "corvanta.ai/keychain");
        hostSide.setMethodCallHandler([](const MethodCall &, const MethodResult &result) {
            result.error("bad_args", "key required", Value(ValueMap{{Value("why"), Value(1)}}));
        });
        MethodChannel appSide(&app, "corvanta.ai/keychain");
        try {
            await(appSide.call("read", Value(5)));
            QFAIL("expected a PlatformException");
        } catch (const engine::PlatformException &e) {
            QCOMPARE(e.code(), std::string("bad_args"));
            QCOMPARE(e.message(), std::string("key required"));
            QVERIFY(e.details().find("why") != nullptr);
        }
    }

    void notImplementedAndMissingHandlerAreTheSameEmptyReply()
    {
        MethodChannel hostSide(&host, "corvanta.ai/pdf_export");
        hostSide.setMethodCallHandler([](const MethodCall &, const MethodResult &result) { result.notImplemented(); });
        MethodChannel handled(&app, "corvanta.ai/pdf_export");
        MethodChannel unhandled(&app, "corvanta.ai/nobody");
        const auto handledReply = callAndWait(handled, "savePdf");
        const auto unhandledReply = callAndWait(unhandled, "anything");
        QVERIFY(handledReply && unhandledReply);
        QCOMPARE(handledReply->kind, MethodReply::Kind::NotImplemented);
        QCOMPARE(unhandledReply->kind, MethodReply::Kind::NotImplemented);
        QVERIFY_THROWS_EXCEPTION(engine::MissingPluginException, await(handled.call("savePdf")));
    }

    void secondAnswerIsIgnoredAndLateAnswerStillArrives()
    {
        MethodChannel hostSide(&host, "corvanta.ai/auth_session");
        std::optional<MethodResult> pending;
        hostSide.setMethodCallHandler([&](const MethodCall &, const MethodResult &result) { pending = result; });
        MethodChannel appSide(&app, "corvanta.ai/auth_session");
        int replies = 0;
        MethodReply last;
        appSide.invokeMethod("startAuthSession", {}, [&](const MethodReply &r) {
            ++replies;
            last = r;
        });
        QTRY_VERIFY(pending.has_value());
        QTest::qWait(20);
        QCOMPARE(replies, 0); // the call stays open until the handler answers
        pending->success(Value("corvantaai://login-callback"));
        pending->error("late", "ignored");
        QTRY_COMPARE(replies, 1);
        QTest::qWait(20);
        QCOMPARE(replies, 1);
        QCOMPARE(last.kind, MethodReply::Kind::Success);
        QCOMPARE(*last.result.asString(), std::string("corvantaai://login-callback"));
    }

    void garbageMessageIsAnsweredWithMalformedCall()
    {
        MethodChannel hostSide(&host, "corvanta.ai/app_storage");
        bool handlerRan = false;
        hostSide.setMethodCallHandler([&](const MethodCall &, const MethodResult &result) {
            handlerRan = true;
            result.success();
        });
        QByteArray reply;
        bool done = false;
        app.send("corvanta.ai/app_storage", QByteArray("\x07\xff\x01", 3), [&](const QByteArray &r) {
            reply = r;
            done = true;
        });
        QTRY_VERIFY(done);
        QVERIFY(!handlerRan);
        auto envelope = engine::standard_codec::decodeEnvelope(reply);
        QVERIFY(!envelope.success);
        QCOMPARE(envelope.error.code, std::string("malformed_call"));
    }

    void callWithoutMessengerAnswersNotImplemented()
    {
        MethodChannel detached(nullptr, "corvanta.ai/keychain");
        QVERIFY_THROWS_EXCEPTION(engine::MissingPluginException, await(detached.call("read")));
    }

    void replyIsDroppedWhenTheCallerIsGone()
    {
        auto caller = std::make_unique<engine::BinaryMessenger>();
        engine::BinaryMessenger receiver;
        engine::BinaryMessenger::connect(*caller, receiver);
        MethodChannel(&receiver, "c").setMethodCallHandler(
            [&](const MethodCall &, const MethodResult &result) {
                caller.reset(); // the caller's end disappears before the answer goes out
                result.success(Value(1));
            });
        bool replied = false;
        MethodChannel(caller.get(), "c").invokeMethod("m", {}, [&](const MethodReply &) { replied = true; });
        QTRY_VERIFY(!caller);
        QTest::qWait(20);
        QVERIFY(!replied);
    }
};

QTEST_GUILESS_MAIN(TestMethodChannels)
#include "test_method_channels.moc"
