// Runs against a real Secret Service: start it under scripts/with-test-session.sh.
#include <libsecret/secret.h>

#include <QGuiApplication>
#include <QProcess>
#include <QUuid>

#include "channel_harness.h"
#include "channels/channel_names.h"
#include "channels/keychain_bridge.h"

using engine::MethodReply;
using engine::Value;
using engine::ValueMap;

namespace {

Value args(std::initializer_list<std::pair<Value, Value>> entries)
{
    return Value(ValueMap(entries));
}

QString uniqueName(const char *prefix)
{
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// What another program sees in the store: how many items carry these attributes.
int itemCount(const QString &service, const QString &account)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               {"search", "--all", "service", service, "account", account});
    if (!tool.waitForFinished(10000))
        return -1;
    const QByteArray out = tool.readAllStandardOutput() + tool.readAllStandardError();
    int items = 0;
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith("[/"))
            ++items;
    }
    return items;
}

// Stores raw bytes the way a program with its own schema would.
bool storeRawBytes(const QString &service, const QString &account, const QByteArray &bytes)
{
    SecretSchema schema{};
    schema.name = "org.example.OtherProgram";
    schema.flags = SECRET_SCHEMA_NONE;
    schema.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    GHashTable *attributes = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
    g_hash_table_insert(attributes, g_strdup("service"), g_strdup(service.toUtf8().constData()));
    g_hash_table_insert(attributes, g_strdup("account"), g_strdup(account.toUtf8().constData()));
    SecretValue *value = secret_value_new(bytes.constData(), bytes.size(), "application/octet-stream");
    GError *error = nullptr;
    const bool ok = secret_password_storev_binary_sync(&schema, attributes, SECRET_COLLECTION_DEFAULT, "other program",
                                                       value, nullptr, &error);
    if (error)
        qWarning("store failed: %s", error->message);
    g_clear_error(&error);
    secret_value_unref(value);
    g_hash_table_unref(attributes);
    return ok;
}

} // namespace

class TestKeychainChannel : public QObject {
    Q_OBJECT

    ChannelHarness link;
    QString service;
    KeychainBridge *bridge = nullptr;

    MethodReply call(const std::string &method, const Value &arguments)
    {
        const auto reply = callAndWait(&link.app, channel_names::keychain, method, arguments);
        if (!reply)
            qFatal("no answer to %s", method.c_str());
        return *reply;
    }

    Value success(const std::string &method, const Value &arguments)
    {
        const MethodReply reply = call(method, arguments);
        if (reply.kind != MethodReply::Kind::Success)
            qFatal("%s answered %s %s", method.c_str(), replyKindName(reply.kind), reply.error.code.c_str());
        return reply.result;
    }

private slots:
    void initTestCase()
    {
        service = uniqueName("corvanta-test-");
        bridge = new KeychainBridge(service, this);
        KeychainBridge::registerWith(&link.host, bridge);
    }

    void writeThenReadAnswersTheTextAndOverwriteKeepsOneItem()
    {
        const std::string key = uniqueName("session-").toStdString();
        const Value keyOnly = args({{"key", key}});
        QCOMPARE(success("write", args({{"key", key}, {"value", "{\"token\":\"첫 번째\"}"}})), Value(true));
        QCOMPARE(success("read", keyOnly), Value("{\"token\":\"첫 번째\"}"));
        QCOMPARE(success("write", args({{"key", key}, {"value", "두 번째"}})), Value(true));
        QCOMPARE(success("read", keyOnly), Value("두 번째"));
        QCOMPARE(itemCount(service, QString::fromStdString(key)), 1);

        QCOMPARE(success("delete", keyOnly), Value(true));
        QCOMPARE(success("read", keyOnly), Value());
        QCOMPARE(itemCount(service, QString::fromStdString(key)), 0);
    }

    void emptyAndLargeValuesRoundTrip()
    {
        const std::string key = uniqueName("k-").toStdString();
        const std::string large(200000, 'x');
        for (const std::string &value : {std::string(), large, std::string("a\0b", 3)}) {
            QCOMPARE(success("write", args({{"key", key}, {"value", value}})), Value(true));
            QCOMPARE(success("read", args({{"key", key}})), Value(value));
        }
        QCOMPARE(success("delete", args({{"key", key}})), Value(true));
    }

    void absentKeyReadsNullAndDeletesAsDone()
    {
        const Value never = args({{"key", uniqueName("never-written-").toStdString()}});
        QCOMPARE(success("read", never), Value());
        QCOMPARE(success("delete", never), Value(true));
    }

    void malformedArgumentsAreBadArgs_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<Value>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("read numeric key") << "read" << args({{"key", 5}}) << "key required";
        QTest::newRow("read no arguments") << "read" << Value() << "key required";
        QTest::newRow("read list") << "read" << Value(engine::ValueList{Value("key")}) << "key required";
        QTest::newRow("read map with numeric key")
            << "read" << args({{"key", "a"}, {7, "x"}}) << "key required";
        QTest::newRow("delete without key") << "delete" << args({{"account", "a"}}) << "key required";
        QTest::newRow("write key only") << "write" << args({{"key", "a"}}) << "key+value required";
        QTest::newRow("write numeric value") << "write" << args({{"key", "a"}, {"value", 42}}) << "key+value required";
        QTest::newRow("write null value") << "write" << args({{"key", "a"}, {"value", nullptr}})
                                          << "key+value required";
        QTest::newRow("write bytes value")
            << "write" << args({{"key", "a"}, {"value", engine::Bytes{1, 2}}}) << "key+value required";
        QTest::newRow("write text") << "write" << Value("a") << "key+value required";
    }

    void malformedArgumentsAreBadArgs()
    {
        QFETCH(QString, method);
        QFETCH(Value, arguments);
        QFETCH(QString, message);
        const MethodReply reply = call(method.toStdString(), arguments);
        QCOMPARE(reply.kind, MethodReply::Kind::Error);
        QCOMPARE(reply.error.code, std::string("bad_args"));
        QCOMPARE(QString::fromStdString(reply.error.message), message);
        QVERIFY(reply.error.details.isNull());
    }

    void unknownMethodIsNotImplemented()
    {
        QCOMPARE(call("list", args({{"key", "a"}})).kind, MethodReply::Kind::NotImplemented);
    }

    void twoServicesKeepTheirOwnItemForOneKey()
    {
        KeychainBridge other(uniqueName("corvanta-other-"));
        ChannelHarness otherLink;
        KeychainBridge::registerWith(&otherLink.host, &other);
        const std::string key = "supabase_session_json";

        QCOMPARE(success("write", args({{"key", key}, {"value", "mine"}})), Value(true));
        const auto written = callAndWait(&otherLink.app, channel_names::keychain, "write",
                                         args({{"key", key}, {"value", "theirs"}}));
        QVERIFY(written && written->result == Value(true));

        QCOMPARE(success("read", args({{"key", key}})), Value("mine"));
        QCOMPARE(callAndWait(&otherLink.app, channel_names::keychain, "read", args({{"key", key}}))->result,
                 Value("theirs"));
        QCOMPARE(success("delete", args({{"key", key}})), Value(true));
        QCOMPARE(callAndWait(&otherLink.app, channel_names::keychain, "read", args({{"key", key}}))->result,
                 Value("theirs"));
        QVERIFY(callAndWait(&otherLink.app, channel_names::keychain, "delete", args({{"key", key}}))->result ==
                Value(true));
    }

    void defaultServiceIsTheApplicationIdOrTheBuiltInOne()
    {
        const QString saved = QGuiApplication::desktopFileName();
        QGuiApplication::setDesktopFileName(QString());
        QCOMPARE(KeychainBridge::defaultService(), QStringLiteral("com.corvanta.ai.desktop.macos"));
        QGuiApplication::setDesktopFileName(QStringLiteral("corvanta-ai"));
        QCOMPARE(KeychainBridge::defaultService(), QStringLiteral("corvanta-ai"));
        QGuiApplication::setDesktopFileName(saved);
    }

    void valueWrittenByAnotherProgramIsReadUnlessNotUtf8AndWritingReplacesIt()
    {
        const QString key = uniqueName("foreign-");
        QVERIFY(storeRawBytes(service, key, QByteArray("plain text")));
        QCOMPARE(success("read", args({{"key", key.toStdString()}})), Value("plain text"));
        QVERIFY(storeRawBytes(service, key, QByteArray("\xff\xfe\x00\x80", 4)));
        QCOMPARE(success("read", args({{"key", key.toStdString()}})), Value());
        // Writing takes the key over: the other program's item does not linger beside ours.
        QCOMPARE(success("write", args({{"key", key.toStdString()}, {"value", "ours"}})), Value(true));
        QCOMPARE(itemCount(service, key), 1);
        QCOMPARE(success("read", args({{"key", key.toStdString()}})), Value("ours"));
        QCOMPARE(success("delete", args({{"key", key.toStdString()}})), Value(true));
        QCOMPARE(itemCount(service, key), 0);
    }

    void keyWithNulByteIsRefusedWithoutTouchingAnotherItem()
    {
        const std::string base = uniqueName("nul-").toStdString();
        QCOMPARE(success("write", args({{"key", base}, {"value", "kept"}})), Value(true));
        const std::string withNul = base + std::string("\0tail", 5);
        QCOMPARE(success("write", args({{"key", withNul}, {"value", "other"}})), Value(false));
        QCOMPARE(success("read", args({{"key", withNul}})), Value());
        QCOMPARE(success("delete", args({{"key", withNul}})), Value(false));
        QCOMPARE(success("read", args({{"key", base}})), Value("kept"));
        QCOMPARE(success("delete", args({{"key", base}})), Value(true));
    }

    void callsToAGoneBridgeAreLeftUnanswered()
    {
        ChannelHarness orphanLink;
        auto *gone = new KeychainBridge(service);
        KeychainBridge::registerWith(&orphanLink.host, gone);
        delete gone;
        QVERIFY(!callAndWait(&orphanLink.app, channel_names::keychain, "read", args({{"key", "a"}}), 300));
    }

    void bridgeDestroyedMidCallDropsTheAnswer()
    {
        auto *shortLived = new KeychainBridge(service);
        bool answered = false;
        shortLived->write("dropped", "x", [&](bool) { answered = true; });
        delete shortLived;
        QTest::qWait(300); // lets the cancelled call end inside libsecret
        QVERIFY(!answered);
    }
};

QTEST_MAIN(TestKeychainChannel)
#include "test_keychain_channel.moc"
