#include <QtTest>

#include "json_literal.h"
#include "cloud/models/json_reading.h"
#include "scoped_time_zone.h"

using supabase::Json;

// Cases are JSON text (single quotes for double) so that each shows what the wire carried.
class TestJsonReading : public QObject {
    Q_OBJECT

private slots:
    void jsonText_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << "2" << "2";
        QTest::newRow("negative integer") << "-17" << "-17";
        QTest::newRow("large unsigned") << "18446744073709551615" << "18446744073709551615";
        QTest::newRow("fraction") << "2.5" << "2.5";
        QTest::newRow("integral double keeps .0") << "1.0" << "1.0";
        QTest::newRow("integral double 100") << "100.0" << "100.0";
        QTest::newRow("shortest round trip") << "0.1" << "0.1";
        QTest::newRow("negative fraction") << "-3.25" << "-3.25";
        QTest::newRow("negative zero") << "-0.0" << "-0.0";
        QTest::newRow("1e20 plain") << "1e20" << "100000000000000000000.0";
        QTest::newRow("1e21 exponent") << "1e21" << "1e+21";
        QTest::newRow("big with fraction digits") << "1.5e300" << "1.5e+300";
        QTest::newRow("small plain") << "0.000001" << "0.000001";
        QTest::newRow("smaller exponent") << "1.5e-7" << "1.5e-7";
        QTest::newRow("binary noise kept") << "0.30000000000000004" << "0.30000000000000004";
        QTest::newRow("20 digits, plain") << "1.2345678901234568e20" << "123456789012345680000.0";
        QTest::newRow("smallest subnormal") << "5e-324" << "5e-324";
        QTest::newRow("largest double") << "1.7976931348623157e308" << "1.7976931348623157e+308";
        QTest::newRow("true") << "true" << "true";
        QTest::newRow("false") << "false" << "false";
        QTest::newRow("null") << "null" << "null";
        QTest::newRow("text as is") << "'녹음 [1] {a: b}'" << "녹음 [1] {a: b}";
        QTest::newRow("empty text") << "''" << "";
        QTest::newRow("list") << "[1, 'a', null, 2.0]" << "[1, a, null, 2.0]";
        QTest::newRow("empty list") << "[]" << "[]";
        QTest::newRow("map keeps key order") << "{'z': 1, 'a': [true]}" << "{z: 1, a: [true]}";
        QTest::newRow("empty map") << "{}" << "{}";
        QTest::newRow("nested") << "{'k': {'x': [1, {'y': 'v'}]}}" << "{k: {x: [1, {y: v}]}}";
    }
    void jsonText()
    {
        QFETCH(QString, wire);
        QFETCH(QString, text);
        QCOMPARE(::jsonText(jsonLiteral(wire)), text);
    }

    void asInt_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<qint64>("asInt");
        QTest::addColumn<qint64>("asIntOr7");
        QTest::newRow("integer") << "5" << qint64(5) << qint64(5);
        QTest::newRow("negative integer") << "-5" << qint64(-5) << qint64(-5);
        QTest::newRow("double truncated") << "1.9" << qint64(1) << qint64(1);
        QTest::newRow("negative double toward zero") << "-1.9" << qint64(-1) << qint64(-1);
        QTest::newRow("double beyond range saturates") << "1e30" << std::numeric_limits<qint64>::max()
                                                      << std::numeric_limits<qint64>::max();
        QTest::newRow("unsigned beyond range saturates")
            << "18446744073709551615" << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max();
        QTest::newRow("digits as text") << "'5368709120'" << qint64(5368709120) << qint64(5368709120);
        QTest::newRow("signed text") << "'-12'" << qint64(-12) << qint64(-12);
        QTest::newRow("plus-signed text") << "'+12'" << qint64(12) << qint64(12);
        QTest::newRow("text with spaces around") << "' 42 '" << qint64(42) << qint64(42);
        QTest::newRow("letters") << "'abc'" << qint64(0) << qint64(7);
        QTest::newRow("decimal text does not parse") << "'1.5'" << qint64(0) << qint64(7);
        QTest::newRow("hex text is not decimal") << "'0x10'" << qint64(0) << qint64(7);
        QTest::newRow("overflowing text") << "'9223372036854775808'" << qint64(0) << qint64(7);
        QTest::newRow("double sign") << "'+-3'" << qint64(0) << qint64(7);
        QTest::newRow("empty text") << "''" << qint64(0) << qint64(7);
        QTest::newRow("null") << "null" << qint64(0) << qint64(7);
        QTest::newRow("boolean") << "true" << qint64(0) << qint64(7);
        QTest::newRow("list") << "[1]" << qint64(0) << qint64(7);
        QTest::newRow("map") << "{'a': 1}" << qint64(0) << qint64(7);
    }
    void asInt()
    {
        QFETCH(QString, wire);
        QFETCH(qint64, asInt);
        QFETCH(qint64, asIntOr7);
        const Json value = jsonLiteral(wire);
        QCOMPARE(::asInt(value), asInt);
        QCOMPARE(::asIntOr(value, 7), asIntOr7);
    }

    void asJsonMap_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<bool>("isMap");
        QTest::newRow("object") << "{'success': true, 'data': {'a': 1}}" << true;
        QTest::newRow("empty object") << "{}" << true;
        QTest::newRow("null") << "null" << false;
        QTest::newRow("list of pairs") << "[['a', 1]]" << false;
        QTest::newRow("text") << "'{}'" << false;
        QTest::newRow("number") << "1" << false;
    }
    void asJsonMap()
    {
        QFETCH(QString, wire);
        QFETCH(bool, isMap);
        const Json value = jsonLiteral(wire);
        const auto map = ::asJsonMap(value);
        QCOMPARE(map.has_value(), isMap);
        if (isMap)
            QCOMPARE(QString::fromStdString(map->dump()), QString::fromStdString(value.dump()));
    }

    void parseDate_data()
    {
        QTest::addColumn<QString>("wire");
        // Expected instant as UTC text, or empty for no date; then the kept zone.
        QTest::addColumn<QString>("utc");
        QTest::addColumn<int>("spec");
        QTest::addColumn<int>("offset");
        const int utc = Qt::UTC, offset = Qt::OffsetFromUTC, local = Qt::LocalTime;
        QTest::newRow("Z is UTC") << "'2025-03-01T23:30:00Z'" << "2025-03-01T23:30:00.000Z" << utc << 0;
        QTest::newRow("offset kept") << "'2025-03-01T09:00:00+09:00'" << "2025-03-01T00:00:00.000Z" << offset
                                     << 32400;
        QTest::newRow("negative offset") << "'2025-03-01T09:00:00-05:30'" << "2025-03-01T14:30:00.000Z"
                                         << offset << -19800;
        QTest::newRow("zero offset is UTC") << "'2025-03-01T09:00:00+00:00'" << "2025-03-01T09:00:00.000Z"
                                            << utc << 0;
        QTest::newRow("database form, microseconds")
            << "'2025-03-01 09:00:00.123456+00'" << "2025-03-01T09:00:00.123Z" << utc << 0;
        QTest::newRow("fraction never rounds up") << "'2025-03-01T09:00:59.9999Z'" << "2025-03-01T09:00:59.999Z"
                                                  << utc << 0;
        QTest::newRow("basic form") << "'20250301T090000Z'" << "2025-03-01T09:00:00.000Z" << utc << 0;
        QTest::newRow("minutes only") << "'2025-03-01T09:15Z'" << "2025-03-01T09:15:00.000Z" << utc << 0;
        QTest::newRow("no zone is local") << "'2025-03-01T09:00:00'" << "2025-03-01T00:00:00.000Z" << local << 0;
        QTest::newRow("date only is local midnight") << "'2025-03-02'" << "2025-03-01T15:00:00.000Z" << local
                                                     << 0;
        QTest::newRow("no such day") << "'2025-02-30T00:00:00Z'" << "" << 0 << 0;
        QTest::newRow("no such hour") << "'2025-03-01T24:00:00Z'" << "" << 0 << 0;
        QTest::newRow("offset out of range") << "'2025-03-01T09:00:00+25:00'" << "" << 0 << 0;
        QTest::newRow("trailing newline") << "\"2025-03-01T09:00:00Z\\n\"" << "" << 0 << 0;
        QTest::newRow("words") << "'yesterday'" << "" << 0 << 0;
        QTest::newRow("empty text") << "''" << "" << 0 << 0;
        QTest::newRow("null") << "null" << "" << 0 << 0;
        QTest::newRow("boolean") << "true" << "" << 0 << 0;
        QTest::newRow("number spelling a basic date") << "20250302" << "2025-03-01T15:00:00.000Z" << local << 0;
    }
    void parseDate()
    {
        QFETCH(QString, wire);
        QFETCH(QString, utc);
        QFETCH(int, spec);
        QFETCH(int, offset);
        ScopedTimeZone zone("KST-9");
        const auto date = ::parseDate(jsonLiteral(wire));
        QCOMPARE(date.has_value(), !utc.isEmpty());
        if (!date)
            return;
        QCOMPARE(date->toUTC().toString(Qt::ISODateWithMs), utc);
        QCOMPARE(int(date->timeSpec()), spec);
        QCOMPARE(date->offsetFromUtc(), spec == Qt::LocalTime ? 32400 : offset);
    }

    void fieldRules_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("hasText");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("flag");
        QTest::newRow("missing key") << "{}" << false << "fallback" << false;
        QTest::newRow("null") << "{'k': null}" << false << "fallback" << false;
        QTest::newRow("empty text stays empty") << "{'k': ''}" << true << "" << false;
        QTest::newRow("number as text") << "{'k': 12}" << true << "12" << false;
        QTest::newRow("boolean true") << "{'k': true}" << true << "true" << true;
        QTest::newRow("text true is no flag") << "{'k': 'true'}" << true << "true" << false;
        QTest::newRow("one is no flag") << "{'k': 1}" << true << "1" << false;
        QTest::newRow("boolean false") << "{'k': false}" << true << "false" << false;
        QTest::newRow("list") << "{'k': ['a', 1]}" << true << "[a, 1]" << false;
        QTest::newRow("not a map") << "['k']" << false << "fallback" << false;
    }
    void fieldRules()
    {
        QFETCH(QString, row);
        QFETCH(bool, hasText);
        QFETCH(QString, text);
        QFETCH(bool, flag);
        const Json map = jsonLiteral(row);
        QCOMPARE(::textValue(map, "k").has_value(), hasText);
        QCOMPARE(::textOr(map, "k", QStringLiteral("fallback")), text);
        QCOMPARE(::flag(map, "k"), flag);
        QVERIFY(::jsonField(map, "k").is_null() == !hasText);
    }

    void textList_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("blank elements dropped, kept untrimmed")
            << "['a', '   ', null, 7, ' b ', '']" << QStringList{"a", "7", " b "};
        QTest::newRow("nested values as text") << "[[1, 2], {'k': 'v'}, false]"
                                               << QStringList{"[1, 2]", "{k: v}", "false"};
        QTest::newRow("text is no list") << "'a, b'" << QStringList{};
        QTest::newRow("map is no list") << "{'0': 'a'}" << QStringList{};
        QTest::newRow("null") << "null" << QStringList{};
    }
    void textList()
    {
        QFETCH(QString, wire);
        QFETCH(QStringList, list);
        QCOMPARE(::textList(jsonLiteral(wire)), list);
    }
};

QTEST_GUILESS_MAIN(TestJsonReading)
#include "test_json_reading.moc"
