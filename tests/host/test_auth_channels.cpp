#include <QSignalSpy>
#include <QUrl>

#include "app_delegate.h"
#include "channel_harness.h"
#include "channels/auth_callback_channel.h"
#include "channels/auth_session_channel.h"
#include "channels/channel_names.h"

using engine::MethodReply;
using engine::Value;
using engine::ValueList;
using engine::ValueMap;

class TestAuthChannels : public QObject {
    Q_OBJECT

    ChannelHarness link;
    AppDelegate *delegate = nullptr;
    QList<QUrl> opened; // what the stand-in browser opener was given
    bool openerWorks = true;

    Value take()
    {
        const auto reply = callAndWait(&link.app, channel_names::authCallback, "takePendingAuthCallbackUrls");
        return reply ? reply->result : Value("no answer");
    }

private slots:
    void init()
    {
        delegate = new AppDelegate;
        AppDelegate::pendingAuthCallbackUrls().clear();
        opened.clear();
        openerWorks = true;
        engine::MethodChannel(&link.host, channel_names::authCallback).setMethodCallHandler(authCallbackChannelHandler());
        engine::MethodChannel(&link.host, channel_names::authSession)
            .setMethodCallHandler(authSessionChannelHandler([this](const QUrl &url) {
                opened << url;
                return openerWorks;
            }));
    }

    void cleanup()
    {
        delete delegate;
    }

    void openedUrlsAreAllQueuedBeforeEachIsPostedOnce()
    {
        QStringList queuedAtEachPost;
        QStringList posted;
        connect(delegate, &AppDelegate::corvantaAuthCallback, this, [&](const QVariant &object) {
            posted << object.toString();
            queuedAtEachPost << QString::number(AppDelegate::pendingAuthCallbackUrls().size());
        });
        delegate->openUrls({"corvantaai://login-callback#access_token=a", "https://example.com/any-scheme-kept"});
        QCOMPARE(posted, QStringList({"corvantaai://login-callback#access_token=a", "https://example.com/any-scheme-kept"}));
        QCOMPARE(queuedAtEachPost, QStringList({"2", "2"}));

        QCOMPARE(take(), Value(ValueList{Value("corvantaai://login-callback#access_token=a"),
                                         Value("https://example.com/any-scheme-kept")}));
        QCOMPARE(take(), Value(ValueList{}));
        delegate->openUrls({"corvantaai://payment-return?session=1"});
        QCOMPARE(take(), Value(ValueList{Value("corvantaai://payment-return?session=1")}));
    }

    // A flood of links, in one hand-over or in many, leaves only the latest few queued, and only
    // those are posted: memory stays bounded and the application is not flooded either.
    void theQueueKeepsOnlyTheLatestLinks()
    {
        QStringList posted;
        connect(delegate, &AppDelegate::corvantaAuthCallback, this,
                [&posted](const QVariant &object) { posted << object.toString(); });
        QStringList flood;
        for (int i = 1; i <= 50; ++i)
            flood << QStringLiteral("corvantaai://login-callback#error_description=flood+%1").arg(i);
        delegate->openUrls(flood);
        const QStringList latest = flood.mid(flood.size() - AppDelegate::maxPendingUrls);
        QCOMPARE(posted, latest);
        QCOMPARE(AppDelegate::pendingAuthCallbackUrls(), latest);

        // One at a time, the oldest still go first; each new link is posted.
        posted.clear();
        delegate->openUrls({"corvantaai://payment-return?n=1"});
        delegate->openUrls({"corvantaai://payment-return?n=2"});
        QCOMPARE(posted, QStringList({"corvantaai://payment-return?n=1", "corvantaai://payment-return?n=2"}));
        ValueList expected;
        for (const QString &url : latest.mid(2) + posted)
            expected.emplace_back(url.toStdString());
        QCOMPARE(take(), Value(expected));
        QCOMPARE(take(), Value(ValueList{}));
    }

    void badSessionArgumentsAreRefused_data()
    {
        QTest::addColumn<Value>("arguments");
        QTest::newRow("no arguments") << Value();
        QTest::newRow("empty url") << Value(ValueMap{{"url", ""}, {"callbackScheme", "corvantaai"}});
        QTest::newRow("no callbackScheme") << Value(ValueMap{{"url", "https://auth.example.com/authorize"}});
        QTest::newRow("empty callbackScheme")
            << Value(ValueMap{{"url", "https://auth.example.com/authorize"}, {"callbackScheme", ""}});
        QTest::newRow("numeric extra value")
            << Value(ValueMap{{"url", "https://auth.example.com/a"}, {"callbackScheme", "corvantaai"}, {"n", 1}});
        QTest::newRow("numeric url") << Value(ValueMap{{"url", 5}, {"callbackScheme", "corvantaai"}});
        QTest::newRow("not a url") << Value(ValueMap{{"url", "sign in please"}, {"callbackScheme", "corvantaai"}});
        QTest::newRow("local file") << Value(ValueMap{{"url", "file:///etc/passwd"}, {"callbackScheme", "corvantaai"}});
        QTest::newRow("option-like") << Value(ValueMap{{"url", "--help"}, {"callbackScheme", "corvantaai"}});
        QTest::newRow("list") << Value(ValueList{Value("https://auth.example.com/a"), Value("corvantaai")});
    }

    void badSessionArgumentsAreRefused()
    {
        QFETCH(Value, arguments);
        const auto reply = callAndWait(&link.app, channel_names::authSession, "startAuthSession", arguments);
        QVERIFY(reply);
        QCOMPARE(reply->kind, MethodReply::Kind::Error);
        QCOMPARE(reply->error.code, std::string("invalid_auth_session_args"));
        QCOMPARE(reply->error.message, std::string("로그인 정보를 확인하지 못했습니다."));
        QVERIFY(reply->error.details.isNull());
        QVERIFY(opened.isEmpty());
        QVERIFY(!delegate->authSession);
    }

    void withoutADelegateTheSessionIsRefused()
    {
        delete delegate;
        delegate = nullptr;
        const auto reply = callAndWait(&link.app, channel_names::authSession, "startAuthSession",
                                       ValueMap{{"url", "https://a.example.com/"}, {"callbackScheme", "corvantaai"}});
        QCOMPARE(reply->error.code, std::string("invalid_auth_session_args"));
    }

    // Starts a session that waits for the browser; the reply lands in *reply when it comes.
    void startWaitingSession(std::optional<MethodReply> *reply)
    {
        const std::string signIn =
            "https://auth.example.com/authorize?provider=google&redirect_to=corvantaai%3A%2F%2Flogin-callback";
        engine::MethodChannel(&link.app, channel_names::authSession)
            .invokeMethod("startAuthSession", ValueMap{{"url", signIn}, {"callbackScheme", "corvantaai"}},
                          [reply](const MethodReply &r) { *reply = r; });
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.first().toString(QUrl::FullyEncoded).toStdString(), signIn);
        QVERIFY(delegate->authSession);
        QTest::qWait(50);
        QVERIFY(!reply->has_value()); // still waiting for the browser
    }

    void callbackUrlEndsTheSessionInsteadOfBeingQueued()
    {
        std::optional<MethodReply> reply;
        startWaitingSession(&reply);

        QSignalSpy posted(delegate, &AppDelegate::corvantaAuthCallback);
        const QString callback = QStringLiteral("CorvantaAI://Login-Callback?state=a%2Fb#access_token=x.y&type=bearer");
        delegate->openUrls({"https://elsewhere.example.com/", callback, "corvantaai://login-callback#second"});
        QTRY_VERIFY(reply.has_value());
        QCOMPARE(reply->kind, MethodReply::Kind::Success);
        QCOMPARE(reply->result, Value(callback.toStdString()));
        QVERIFY(!delegate->authSession);
        // Only the running session takes a callback; the next one is queued as usual.
        QCOMPARE(take(), Value(ValueList{Value("https://elsewhere.example.com/"),
                                         Value("corvantaai://login-callback#second")}));
        QCOMPARE(posted.size(), 2);
    }

    // Other links of the scheme (a payment return above all) are not the sign-in's answer, even
    // while one runs: they are queued and pushed, and the session keeps waiting for its own.
    void otherUrlsTakeTheQueueWhileASessionRuns_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("payment return") << "corvantaai://payment-return?status=success&plan=monthly";
        QTest::newRow("checkout return") << "corvantaai://checkout-return?session_id=s1";
        QTest::newRow("callback path on another host") << "corvantaai://payment-return/login-callback";
        QTest::newRow("scheme without host") << "corvantaai:login-callback";
        QTest::newRow("another scheme, same host") << "https://login-callback/#access_token=x";
    }

    void otherUrlsTakeTheQueueWhileASessionRuns()
    {
        QFETCH(QString, url);
        std::optional<MethodReply> reply;
        startWaitingSession(&reply);
        QSignalSpy posted(delegate, &AppDelegate::corvantaAuthCallback);
        delegate->openUrls({url});
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.first().first().toString(), url);
        QCOMPARE(take(), Value(ValueList{Value(url.toStdString())}));
        QVERIFY(!reply);
        QVERIFY(delegate->authSession);

        delegate->openUrls({"corvantaai://login-callback#access_token=t"});
        QTRY_VERIFY(reply.has_value());
        QCOMPARE(reply->result, Value("corvantaai://login-callback#access_token=t"));
    }

    void cancellingEndsTheSessionAndAnswersItsCall()
    {
        std::optional<MethodReply> reply;
        startWaitingSession(&reply);

        const auto cancelled = callAndWait(&link.app, channel_names::authSession, "cancelAuthSession");
        QVERIFY(cancelled);
        QCOMPARE(cancelled->kind, MethodReply::Kind::Success);
        QVERIFY(cancelled->result.isNull());
        QTRY_VERIFY(reply.has_value());
        QCOMPARE(reply->kind, MethodReply::Kind::Error);
        QCOMPARE(reply->error.code, std::string("cancelled"));
        QCOMPARE(reply->error.message, std::string("로그인이 취소되었습니다."));
        QVERIFY(reply->error.details.isNull());
        QVERIFY(!delegate->authSession);

        // A callback that comes late, once nobody waits for it, is an ordinary link.
        delegate->openUrls({"corvantaai://login-callback#access_token=late"});
        QCOMPARE(take(), Value(ValueList{Value("corvantaai://login-callback#access_token=late")}));
    }

    void cancellingWithoutASessionAnswersNull()
    {
        const auto reply = callAndWait(&link.app, channel_names::authSession, "cancelAuthSession");
        QVERIFY(reply);
        QCOMPARE(reply->kind, MethodReply::Kind::Success);
        QVERIFY(reply->result.isNull());
        delete delegate; // no delegate at all: still just null
        delegate = nullptr;
        QVERIFY(callAndWait(&link.app, channel_names::authSession, "cancelAuthSession")->result.isNull());
    }

    void openerThatCannotStartFailsTheSession()
    {
        openerWorks = false;
        const auto reply = callAndWait(&link.app, channel_names::authSession, "startAuthSession",
                                       ValueMap{{"url", "http://127.0.0.1:54321/auth/v1/authorize"},
                                                {"callbackScheme", "corvantaai"}});
        QCOMPARE(reply->kind, MethodReply::Kind::Error);
        QCOMPARE(reply->error.code, std::string("auth_session_start_failed"));
        QCOMPARE(reply->error.message, std::string("로그인 창을 열지 못했습니다."));
        QVERIFY(!delegate->authSession);
    }

    void unknownMethodsAreNotImplemented_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::newRow("auth_callback") << channel_names::authCallback;
        QTest::newRow("auth_session") << channel_names::authSession;
    }

    void unknownMethodsAreNotImplemented()
    {
        QFETCH(QString, channel);
        QCOMPARE(callAndWait(&link.app, channel, "cancel")->kind, MethodReply::Kind::NotImplemented);
    }
};

QTEST_GUILESS_MAIN(TestAuthChannels)
#include "test_auth_channels.moc"
