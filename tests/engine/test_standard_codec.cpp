#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <QRandomGenerator>
#include <QTest>

#include "engine/standard_codec.h"

using namespace engine;
namespace codec = engine::standard_codec;

Q_DECLARE_METATYPE(engine::Value)

namespace {

// Expected bytes are written by hand from the encoding rules; spaces only group fields.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

Value i64(std::int64_t v)
{
    return Value(v);
}

Value map(std::initializer_list<std::pair<Value, Value>> entries)
{
    return Value(ValueMap(entries));
}

Value list(std::initializer_list<Value> items)
{
    return Value(ValueList(items));
}

// Empty when the call threw DecodeError; otherwise what happened instead, for the failure text.
template <typename F>
QString decodeErrorOf(F &&call)
{
    try {
        call();
    } catch (const DecodeError &) {
        return {};
    } catch (const std::exception &e) {
        return QStringLiteral("threw another exception: %1").arg(QString::fromUtf8(e.what()));
    }
    return QStringLiteral("decoded without an error");
}

// A message shaped like what the application really sends: nested maps, Korean text,
// doubles and typed lists at unaligned offsets, large integers.
Value realisticValue()
{
    return map({
        {"id", "rec-0001"},
        {"fileName", "녹음 파일.m4a"},
        {"sizeBytes", i64(5'000'000'000LL)},
        {"durationMs", 183'250},
        {"isPlaying", true},
        {"gain", 0.75},
        {"peaks", Float32List{0.1f, 0.5f, -0.25f}},
        {"chunks", Int64List{1, 1LL << 40}},
        {"cover", Bytes{0xff, 0xd8, 0xff}},
        {"tags", list({"회의", nullptr, 3.5})},
        {7, false},
    });
}

} // namespace

class TestStandardCodec : public QObject {
    Q_OBJECT

private slots:
    void encodesValuesByteExact_data();
    void encodesValuesByteExact();
    void sizePrefixForms_data();
    void sizePrefixForms();
    void decodedValuesRoundTrip_data();
    void decodedValuesRoundTrip();
    void specialDoublesRoundTrip();
    void mapKeepsOrderAndFindsByText();
    void methodCalls();
    void successEnvelopes();
    void errorEnvelopes();
    void rejectsMalformedValues_data();
    void rejectsMalformedValues();
    void rejectsMalformedEnvelopesAndCalls_data();
    void rejectsMalformedEnvelopesAndCalls();
    void validatesUtf8_data();
    void validatesUtf8();
    void rejectsEveryTruncation();
    void nestingLimit();
    void survivesRandomAndMutatedInput();
};

void TestStandardCodec::encodesValuesByteExact_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("null") << Value() << hex("00");
    QTest::newRow("true") << Value(true) << hex("01");
    QTest::newRow("false") << Value(false) << hex("02");
    QTest::newRow("int zero") << Value(0) << hex("03 00000000");
    QTest::newRow("int -1") << Value(-1) << hex("03 ffffffff");
    QTest::newRow("int32 max") << i64(2147483647) << hex("03 ffffff7f");
    QTest::newRow("int32 min") << i64(-2147483648LL) << hex("03 00000080");
    QTest::newRow("int32 max + 1") << i64(2147483648LL) << hex("04 00000080 00000000");
    QTest::newRow("int32 min - 1") << i64(-2147483649LL) << hex("04 ffffff7f ffffffff");
    QTest::newRow("int64 max") << i64(std::numeric_limits<std::int64_t>::max())
                               << hex("04 ffffffffffffff7f");
    QTest::newRow("int64 min") << i64(std::numeric_limits<std::int64_t>::min())
                               << hex("04 0000000000000080");

    // A lone double: tag at 0, payload at 8.
    QTest::newRow("double at start") << Value(1.0) << hex("06 00000000000000 000000000000f03f");
    QTest::newRow("double after string, 1 pad")
        << list({"ab", 1.5}) << hex("0c 02 07 02 6162 06 00 000000000000f83f");
    QTest::newRow("double after string, no pad")
        << list({"abc", 1.5}) << hex("0c 02 07 03 616263 06 000000000000f83f");
    QTest::newRow("negative zero") << Value(-0.0) << hex("06 00000000000000 0000000000000080");

    QTest::newRow("empty string") << Value("") << hex("07 00");
    QTest::newRow("korean") << Value("안녕하세요")
                            << hex("07 0f ec9588 eb8595 ed9598 ec84b8 ec9a94");

    QTest::newRow("bytes") << Value(Bytes{1, 2, 0xff}) << hex("08 03 0102ff");
    QTest::newRow("empty bytes") << Value(Bytes{}) << hex("08 00");
    QTest::newRow("int32 list") << Value(Int32List{1, -1})
                                << hex("09 02 0000 01000000 ffffffff");
    QTest::newRow("int32 list already aligned")
        << list({Int32List{7}}) << hex("0c 01 09 01 07000000");
    QTest::newRow("int64 list") << Value(Int64List{1, -2})
                                << hex("0a 02 000000000000 0100000000000000 feffffffffffffff");
    QTest::newRow("empty int64 list still aligned") << Value(Int64List{})
                                                   << hex("0a 00 000000000000");
    QTest::newRow("float32 list") << Value(Float32List{1.0f, -2.0f})
                                  << hex("0e 02 0000 0000803f 000000c0");
    QTest::newRow("float32 list after string")
        << list({"a", Float32List{0.5f}}) << hex("0c 02 07 01 61 0e 01 00 0000003f");
    QTest::newRow("float64 list") << Value(Float64List{0.5})
                                  << hex("0b 01 000000000000 000000000000e03f");
    QTest::newRow("float64 list after string")
        << list({"abcd", Float64List{0.5}})
        << hex("0c 02 07 04 61626364 0b 01 000000000000 000000000000e03f");

    QTest::newRow("empty list") << list({}) << hex("0c 00");
    QTest::newRow("nested list") << list({1, list({true, nullptr}), "x"})
                                 << hex("0c 03 03 01000000 0c 02 01 00 07 01 78");
    QTest::newRow("empty map") << Value(ValueMap{}) << hex("0d 00");
    QTest::newRow("map keeps insertion order")
        << map({{"b", 1}, {"a", 2}, {3, "c"}})
        << hex("0d 03 07 01 62 03 01000000 07 01 61 03 02000000 03 03000000 07 01 63");
    QTest::newRow("map with list key and double value")
        << map({{list({1}), 2.0}})
        << hex("0d 01 0c 01 03 01000000 06 000000000000 0000000000000040");
}

void TestStandardCodec::encodesValuesByteExact()
{
    QFETCH(Value, value);
    QFETCH(QByteArray, bytes);
    QCOMPARE(codec::encodeValue(value).toHex(' '), bytes.toHex(' '));
    QVERIFY(codec::decodeValue(bytes) == value);
}

void TestStandardCodec::sizePrefixForms_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("prefix");
    QTest::newRow("253: one byte") << 253 << hex("fd");
    QTest::newRow("254: 254 + uint16") << 254 << hex("fe fe00");
    QTest::newRow("65535: 254 + uint16") << 65535 << hex("fe ffff");
    QTest::newRow("65536: 255 + uint32") << 65536 << hex("ff 00000100");
}

void TestStandardCodec::sizePrefixForms()
{
    QFETCH(int, count);
    QFETCH(QByteArray, prefix);
    const auto n = static_cast<std::size_t>(count);

    const QByteArray text(count, 'a');
    const QByteArray stringBytes = hex("07") + prefix + text;
    QCOMPARE(codec::encodeValue(Value(text.toStdString())), stringBytes);
    QCOMPARE(*codec::decodeValue(stringBytes).asString(), text.toStdString());

    const QByteArray byteListBytes = hex("08") + prefix + QByteArray(count, '\x5a');
    QCOMPARE(codec::encodeValue(Value(Bytes(n, 0x5a))), byteListBytes);
    QVERIFY(codec::decodeValue(byteListBytes) == Value(Bytes(n, 0x5a)));

    // The size's own length moves where the 8-byte payload has to start.
    const QByteArray listBytes = hex("0c") + prefix + QByteArray(count, '\0');
    QCOMPARE(codec::encodeValue(Value(ValueList(n))), listBytes);
    const std::size_t headerEnd = 1 + static_cast<std::size_t>(prefix.size());
    const QByteArray doubles = hex("0b") + prefix + QByteArray(int((8 - headerEnd % 8) % 8), '\0');
    const QByteArray encodedDoubles = codec::encodeValue(Value(Float64List(n, 0.0)));
    QCOMPARE(encodedDoubles.left(doubles.size()), doubles);
    QCOMPARE(encodedDoubles.size(), doubles.size() + count * 8);
    QVERIFY(codec::decodeValue(encodedDoubles) == Value(Float64List(n, 0.0)));
}

void TestStandardCodec::decodedValuesRoundTrip_data()
{
    QTest::addColumn<Value>("value");
    QTest::newRow("realistic map") << realisticValue();
    QTest::newRow("map keyed by values")
        << map({{nullptr, 1}, {1, 2}, {1.5, 3}, {Bytes{1}, 4}, {map({{"k", "v"}}), 5}});
    QTest::newRow("lists of every typed list")
        << list({Bytes{}, Int32List{std::numeric_limits<std::int32_t>::min()},
                 Int64List{std::numeric_limits<std::int64_t>::max()},
                 Float32List{std::numeric_limits<float>::max()}, Float64List{1e-300},
                 "tail"});
    QTest::newRow("string with NUL and 4-byte char")
        << Value(std::string("a\0b 😀", 8));
}

void TestStandardCodec::decodedValuesRoundTrip()
{
    QFETCH(Value, value);
    const QByteArray bytes = codec::encodeValue(value);
    QVERIFY(codec::decodeValue(bytes) == value);
    // Re-encoding the decoded value gives the same bytes: nothing is normalised away.
    QCOMPARE(codec::encodeValue(codec::decodeValue(bytes)), bytes);
}

void TestStandardCodec::specialDoublesRoundTrip()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Value decoded = codec::decodeValue(codec::encodeValue(list({nan, inf, -inf})));
    const ValueList &items = *decoded.asList();
    QVERIFY(std::isnan(*items[0].asDouble()));
    QCOMPARE(*items[1].asDouble(), inf);
    QCOMPARE(*items[2].asDouble(), -inf);
    // Whole doubles stay doubles rather than collapsing into integers.
    QVERIFY(codec::decodeValue(codec::encodeValue(Value(2.0))).isDouble());
    // A 32-bit value on the wire still reads back as the one integer type.
    QCOMPARE(*codec::decodeValue(hex("03 feffffff")).asInt(), -2);
}

void TestStandardCodec::mapKeepsOrderAndFindsByText()
{
    const Value decoded = codec::decodeValue(
        hex("0d 03 07 01 62 03 01000000 07 01 61 03 02000000 03 03000000 07 01 63"));
    const ValueMap &entries = *decoded.asMap();
    QCOMPARE(entries.size(), 3u);
    QCOMPARE(*entries[0].first.asString(), "b");
    QCOMPARE(*entries[1].first.asString(), "a");
    QCOMPARE(*entries[2].first.asInt(), 3);

    QVERIFY(decoded.find("a") && *decoded.find("a")->asInt() == 2);
    QVERIFY(decoded.find("b") && *decoded.find("b")->asInt() == 1);
    QCOMPARE(decoded.find("c"), nullptr); // "c" is a value, not a key
    QCOMPARE(decoded.find("3"), nullptr); // the integer key 3 is not the text "3"
    QCOMPARE(Value(list({"a"})).find("a"), nullptr);
    QCOMPARE(Value("a").find("a"), nullptr);

    // Keys that differ only after an embedded NUL must not match each other.
    const Value nul = map({{std::string("k\0x", 3), 1}, {"k", 2}});
    QCOMPARE(*nul.find("k")->asInt(), 2);
}

void TestStandardCodec::methodCalls()
{
    // The name ends at 11, the map's double tag at 21: payload padded from 22 to 24.
    const MethodCall call{"setVolume", map({{"volume", 0.5}})};
    const QByteArray bytes =
        hex("07 09 736574566f6c756d65 0d 01 07 06 766f6c756d65 06 0000 000000000000e03f");
    QCOMPARE(codec::encodeMethodCall(call).toHex(' '), bytes.toHex(' '));
    const MethodCall decoded = codec::decodeMethodCall(bytes);
    QCOMPARE(decoded.method, "setVolume");
    QVERIFY(decoded.arguments == call.arguments);

    const QByteArray noArgs = hex("07 08 6765745374617465 00");
    QCOMPARE(codec::encodeMethodCall({"getState", {}}), noArgs);
    QVERIFY(codec::decodeMethodCall(noArgs).arguments.isNull());

    QCOMPARE(codec::encodeMethodCall({"play", 0.25}).toHex(' '),
             hex("07 04 706c6179 06 00 000000000000d03f").toHex(' '));
}

void TestStandardCodec::successEnvelopes()
{
    QCOMPARE(codec::encodeSuccessEnvelope(Value()), hex("00 00"));
    QCOMPARE(codec::encodeSuccessEnvelope(Value(7)), hex("00 03 07000000"));
    // Alignment counts the envelope byte: tag at 1, payload at 8.
    const QByteArray doubleReply = hex("00 06 000000000000 000000000000f03f");
    QCOMPARE(codec::encodeSuccessEnvelope(Value(1.0)), doubleReply);

    const codec::Envelope env = codec::decodeEnvelope(doubleReply);
    QVERIFY(env.success);
    QCOMPARE(*env.result.asDouble(), 1.0);

    const codec::Envelope state = codec::decodeEnvelope(codec::encodeSuccessEnvelope(realisticValue()));
    QVERIFY(state.success);
    QVERIFY(state.result == realisticValue());
}

void TestStandardCodec::errorEnvelopes()
{
    const QByteArray full = hex("01 07 01 45 07 04 626f6f6d 03 2a000000");
    QCOMPARE(codec::encodeErrorEnvelope({"E", "boom", 42}), full);
    const codec::Envelope env = codec::decodeEnvelope(full);
    QVERIFY(!env.success);
    QCOMPARE(env.error.code, "E");
    QCOMPARE(env.error.message, "boom");
    QCOMPARE(*env.error.details.asInt(), 42);

    const QByteArray noMessage = hex("01 07 01 45 00 00");
    QCOMPARE(codec::encodeErrorEnvelope({"E", "", {}}), noMessage);
    const codec::Envelope bare = codec::decodeEnvelope(noMessage);
    QVERIFY(!bare.success);
    QCOMPARE(bare.error.message, "");
    QVERIFY(bare.error.details.isNull());

    // An explicitly empty message string is accepted as well.
    QCOMPARE(codec::decodeEnvelope(hex("01 07 01 45 07 00 00")).error.message, "");

    const MethodError korean{"NO_PERMISSION", "마이크 권한이 없습니다", map({{"retry", false}})};
    const codec::Envelope back = codec::decodeEnvelope(codec::encodeErrorEnvelope(korean));
    QCOMPARE(back.error.code, korean.code);
    QCOMPARE(back.error.message, korean.message);
    QVERIFY(back.error.details == korean.details);
}

void TestStandardCodec::rejectsMalformedValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("unknown tag 15") << hex("0f");
    QTest::newRow("unknown tag 255") << hex("ff 00 00 00 00");
    QTest::newRow("unknown tag inside list") << hex("0c 02 00 80");
    QTest::newRow("large int as text") << hex("05 02 3132");
    QTest::newRow("trailing byte after null") << hex("00 00");
    QTest::newRow("trailing byte after int") << hex("03 01000000 ff");
    QTest::newRow("trailing byte after list") << hex("0c 01 01 01");
    QTest::newRow("int32 short") << hex("03 010000");
    QTest::newRow("int64 short") << hex("04 01000000 000000");
    QTest::newRow("double padding missing") << hex("06 000000");
    QTest::newRow("double payload short") << hex("06 00000000000000 0000f03f");
    QTest::newRow("size prefix cut in uint16") << hex("07 fe 01");
    QTest::newRow("size prefix cut in uint32") << hex("07 ff 0100");
    QTest::newRow("string longer than message") << hex("07 ff ffffffff 6162");
    QTest::newRow("string one byte short") << hex("07 03 6162");
    QTest::newRow("bytes longer than message") << hex("08 fe ffff 00");
    QTest::newRow("int32 list longer than message") << hex("09 ff ffffff3f 0000 01000000");
    QTest::newRow("int64 list one element short")
        << hex("0a 02 000000000000 0100000000000000");
    QTest::newRow("float32 list padding missing") << hex("0e 01 00");
    QTest::newRow("float64 list huge count") << hex("0b ff ffffffff 0000 0000000000000000");
    QTest::newRow("list huge count") << hex("0c ff ffffff7f 00 00");
    QTest::newRow("list one item short") << hex("0c 03 00 00");
    QTest::newRow("map count beyond bytes") << hex("0d 05 00 00 00 00");
    QTest::newRow("map key without value") << hex("0d 01 00");
}

void TestStandardCodec::rejectsMalformedValues()
{
    QFETCH(QByteArray, bytes);
    const QString failure = decodeErrorOf([&] { codec::decodeValue(bytes); });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestStandardCodec::rejectsMalformedEnvelopesAndCalls_data()
{
    QTest::addColumn<bool>("isEnvelope");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty reply") << true << QByteArray();
    QTest::newRow("unknown envelope kind") << true << hex("02 00");
    QTest::newRow("success without value") << true << hex("00");
    QTest::newRow("success with trailing byte") << true << hex("00 00 00");
    QTest::newRow("error code not a string") << true << hex("01 00 00 00");
    QTest::newRow("error message an int") << true << hex("01 07 01 45 03 01000000 00");
    QTest::newRow("error details missing") << true << hex("01 07 01 45 00");
    QTest::newRow("error with trailing byte") << true << hex("01 07 01 45 00 00 00");
    QTest::newRow("call empty") << false << QByteArray();
    QTest::newRow("call name not a string") << false << hex("00 00");
    QTest::newRow("call without arguments") << false << hex("07 04 706c6179");
    QTest::newRow("call with trailing byte") << false << hex("07 04 706c6179 00 00");
    QTest::newRow("call name bad utf-8") << false << hex("07 02 c328 00");
}

void TestStandardCodec::rejectsMalformedEnvelopesAndCalls()
{
    QFETCH(bool, isEnvelope);
    QFETCH(QByteArray, bytes);
    const QString failure = isEnvelope ? decodeErrorOf([&] { codec::decodeEnvelope(bytes); })
                                       : decodeErrorOf([&] { codec::decodeMethodCall(bytes); });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestStandardCodec::validatesUtf8_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ascii") << QByteArray("hello, world 123") << true;
    QTest::newRow("korean") << hex("ec9588 eb8595") << true;
    QTest::newRow("highest 3-byte") << hex("efbfbf") << true;
    QTest::newRow("highest code point") << hex("f48fbfbf") << true;
    QTest::newRow("emoji after 8 ascii") << hex("6161616161616161 f09f9880") << true;
    QTest::newRow("lone continuation") << hex("80") << false;
    QTest::newRow("bad second byte") << hex("c3 28") << false;
    QTest::newRow("overlong slash") << hex("c0 af") << false;
    QTest::newRow("overlong 3-byte") << hex("e0 80 af") << false;
    QTest::newRow("surrogate") << hex("ed a0 80") << false;
    QTest::newRow("above U+10FFFF") << hex("f4 90 80 80") << false;
    QTest::newRow("5-byte form") << hex("f8 88 80 80 80") << false;
    QTest::newRow("cut multibyte at end") << hex("6162 ec95") << false;
    QTest::newRow("bad byte after 8 ascii") << hex("6161616161616161 ff") << false;
    QTest::newRow("bad third byte") << hex("ec 95 41") << false;
}

void TestStandardCodec::validatesUtf8()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    const QByteArray message = hex("0c 01 07") + char(text.size()) + text;
    const QString failure = decodeErrorOf([&] { codec::decodeValue(message); });
    if (valid) {
        QVERIFY2(failure == "decoded without an error", qPrintable(failure));
        const Value decoded = codec::decodeValue(message);
        QCOMPARE(*decoded.asList()->at(0).asString(), text.toStdString());
    } else {
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
}

void TestStandardCodec::rejectsEveryTruncation()
{
    const QByteArray value = codec::encodeValue(realisticValue());
    for (qsizetype n = 0; n < value.size(); ++n) {
        const QString failure = decodeErrorOf([&] { codec::decodeValue(value.left(n)); });
        QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("value cut at %1: %2").arg(n).arg(failure)));
    }
    const QByteArray call = codec::encodeMethodCall({"loadRecording", realisticValue()});
    for (qsizetype n = 0; n < call.size(); ++n) {
        const QString failure = decodeErrorOf([&] { codec::decodeMethodCall(call.left(n)); });
        QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("call cut at %1: %2").arg(n).arg(failure)));
    }
    const QByteArray reply = codec::encodeErrorEnvelope({"E", "실패", realisticValue()});
    for (qsizetype n = 0; n < reply.size(); ++n) {
        const QString failure = decodeErrorOf([&] { codec::decodeEnvelope(reply.left(n)); });
        QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("reply cut at %1: %2").arg(n).arg(failure)));
    }
}

void TestStandardCodec::nestingLimit()
{
    const auto nestedLists = [](int depth) {
        QByteArray bytes;
        for (int i = 1; i < depth; ++i)
            bytes += hex("0c 01");
        return bytes + hex("0c 00");
    };
    const auto nestedMaps = [](int depth) {
        QByteArray bytes;
        for (int i = 1; i < depth; ++i)
            bytes += hex("0d 01 00");
        return bytes + hex("0d 00");
    };

    QVERIFY(codec::decodeValue(nestedLists(256)).isList());
    QVERIFY(codec::decodeValue(nestedMaps(256)).isMap());
    for (int depth : {257, 100'000}) {
        QString failure = decodeErrorOf([&] { codec::decodeValue(nestedLists(depth)); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        failure = decodeErrorOf([&] { codec::decodeValue(nestedMaps(depth)); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    // Nesting through map keys counts as well.
    QByteArray keys;
    for (int i = 0; i < 100'000; ++i)
        keys += hex("0d 01");
    const QString failure = decodeErrorOf([&] { codec::decodeValue(keys); });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestStandardCodec::survivesRandomAndMutatedInput()
{
    // Fixed seed: a failure here is reproducible. Under the sanitizer build this is what
    // catches reads past the message.
    QRandomGenerator rng(20240611);
    const QByteArray base = codec::encodeMethodCall({"loadRecording", realisticValue()});
    int decodedCount = 0;
    for (int round = 0; round < 20'000; ++round) {
        QByteArray bytes;
        if (round % 2 == 0) {
            bytes.resize(int(rng.bounded(48)));
            for (char &c : bytes)
                c = char(rng.bounded(256));
        } else {
            bytes = base;
            for (int k = 0, flips = 1 + rng.bounded(4); k < flips; ++k)
                bytes[int(rng.bounded(int(bytes.size())))] = char(rng.bounded(256));
        }
        for (int kind = 0; kind < 3; ++kind) {
            try {
                if (kind == 0) {
                    // Whatever decodes must survive another encode/decode unchanged (compared as
                    // bytes, since NaN payloads make value comparison useless).
                    const QByteArray again = codec::encodeValue(codec::decodeValue(bytes));
                    QCOMPARE(codec::encodeValue(codec::decodeValue(again)), again);
                    ++decodedCount;
                } else if (kind == 1) {
                    codec::decodeMethodCall(bytes);
                } else {
                    codec::decodeEnvelope(bytes);
                }
            } catch (const DecodeError &) {
            }
        }
    }
    // Single-byte garbage like "00" is valid; if nothing ever decoded the loop tested nothing.
    QVERIFY(decodedCount > 0);
}

QTEST_GUILESS_MAIN(TestStandardCodec)
#include "test_standard_codec.moc"
