// What a label lays out of a long text: short texts whole, long ones cut between two
// characters as a reader sees them, with "…" after the cut. How a text goes inside one of our
// sentences: isolated when its direction could turn the sentence, unchanged otherwise.
#include <QTest>

#include "reading_order.h"
#include "ui/display_text.h"

using display_text::cut;
using display_text::isolate;

namespace {

const QString ellipsis(QChar(0x2026));
const QString fsi(QChar(0x2068));   // first strong isolate
const QString pdi(QChar(0x2069));   // pop directional isolate
const QString rlo(QChar(0x202E));   // right-to-left override
const QString rli(QChar(0x2067));   // right-to-left isolate
const QString hebrew = QStringLiteral("שלום עולם");

QString repeated(const QString &unit, qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += unit;
    text.truncate(length);
    return text;
}

} // namespace

class TestDisplayText : public QObject {
    Q_OBJECT

private slots:
    void cutsBetweenCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("shown");

        const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, a surrogate pair
        const QString accent = QString::fromUtf8("e\xCC\x81");     // "e" + combining acute
        // 한 written as three conjoining jamo: one syllable on screen.
        const QString jamo = QString::fromUtf8("\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB");

        QTest::newRow("shorter") << QStringLiteral("회의") << 4 << QStringLiteral("회의");
        QTest::newRow("exactly the limit") << QStringLiteral("abcd") << 4 << QStringLiteral("abcd");
        QTest::newRow("empty") << QString() << 4 << QString();
        QTest::newRow("one over") << QStringLiteral("abcde") << 4 << QStringLiteral("abcd") + ellipsis;
        QTest::newRow("markup is text like any other")
            << QStringLiteral("<b>굵게</b>") << 5 << QStringLiteral("<b>굵게") + ellipsis;
        QTest::newRow("pair across the limit") << QStringLiteral("abc") + face + QStringLiteral("d") << 4
                                               << QStringLiteral("abc") + ellipsis;
        QTest::newRow("pair just inside") << QStringLiteral("ab") + face + QStringLiteral("cd") << 4
                                          << QStringLiteral("ab") + face + ellipsis;
        QTest::newRow("mark after the limit") << QStringLiteral("abc") + accent << 4 << QStringLiteral("abc") + ellipsis;
        QTest::newRow("jamo of one syllable") << QStringLiteral("a") + jamo + QStringLiteral("b") << 3
                                              << QStringLiteral("a") + ellipsis;
        QTest::newRow("one letter under many marks")
            << QStringLiteral("a") + repeated(QString(QChar(0x0301)), 20) << 8
            << QStringLiteral("a") + repeated(QString(QChar(0x0301)), 7) + ellipsis;
        QTest::newRow("pairs only, limit odd") << repeated(face, 20) << 7 << repeated(face, 6) + ellipsis;
    }

    void cutsBetweenCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, shown);
        QCOMPARE(cut(text, limit), shown);
    }

    // A recording named with ten megabytes of text: what the views lay out is the start of it.
    void aHugeNameIsCutToWhatALabelShows()
    {
        const QString name = repeated(QStringLiteral("A<B 비교 회의 <u> "), 10 * 1024 * 1024);
        const QString line = DisplayText::line(name);
        const QString block = DisplayText::block(name);
        QCOMPARE(line.size(), display_text::lineLimit + 1);
        QCOMPARE(block.size(), display_text::blockLimit + 1);
        QVERIFY(name.startsWith(line.chopped(1)));
        QVERIFY(name.startsWith(block.chopped(1)));
        QVERIFY(line.endsWith(ellipsis));
        QCOMPARE(name.size(), 10 * 1024 * 1024);
    }

    void isolatesWhatCouldTurnASentence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("placed");

        const QString phoenician = QString::fromUtf8("\xF0\x90\xA4\x80"); // U+10900, right to left
        QTest::newRow("Korean") << QStringLiteral("주간 회의") << QStringLiteral("주간 회의");
        QTest::newRow("Latin, digits, markup") << QStringLiteral("A<B> 2024.mp3") << QStringLiteral("A<B> 2024.mp3");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("Hebrew") << hebrew << fsi + hebrew + pdi;
        QTest::newRow("Arabic digits") << QStringLiteral("회의 ١٢") << fsi + QStringLiteral("회의 ١٢") + pdi;
        QTest::newRow("beyond U+FFFF") << QStringLiteral("a") + phoenician << fsi + QStringLiteral("a") + phoenician + pdi;
        QTest::newRow("override") << rlo + QStringLiteral("뒤집힌") << fsi + rlo + QStringLiteral("뒤집힌") + pdi;
        QTest::newRow("isolate left open is closed") << rli + QStringLiteral("abc") << fsi + rli + QStringLiteral("abc") + pdi + pdi;
        QTest::newRow("closed isolate kept") << rli + hebrew + pdi + QStringLiteral(" a")
                                             << fsi + rli + hebrew + pdi + QStringLiteral(" a") + pdi;
        QTest::newRow("closer without opener left out")
            << QStringLiteral("a") + pdi + rlo + QStringLiteral("b") << fsi + QStringLiteral("a") + rlo + QStringLiteral("b") + pdi;
        QTest::newRow("each line on its own") << QStringLiteral("a\n") + hebrew + QStringLiteral("\n")
                                              << fsi + QStringLiteral("a") + pdi + QStringLiteral("\n") + fsi + hebrew + pdi + QStringLiteral("\n");
        QTest::newRow("blank lines stay blank") << rli + QStringLiteral("a\n\nb")
                                                << fsi + rli + QStringLiteral("a") + pdi + pdi + QStringLiteral("\n\n") + fsi + QStringLiteral("b") + pdi;
    }

    void isolatesWhatCouldTurnASentence()
    {
        QFETCH(QString, text);
        QFETCH(QString, placed);
        QCOMPARE(isolate(text), placed);
    }

    // Names made to break out of their place, before a question of ours, as labels draw it.
    void theSentenceAroundKeepsItsOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Hebrew") << hebrew;
        QTest::newRow("override") << rlo + QStringLiteral("뒤집힌 텍스트");
        QTest::newRow("isolate left open") << rli + hebrew;
        QTest::newRow("closer, then override") << QStringLiteral("회의") + pdi + rlo + QStringLiteral("뒤집힌");
        QTest::newRow("two lines") << QStringLiteral("회의\n") + rlo + hebrew;
    }

    void theSentenceAroundKeepsItsOrder()
    {
        QFETCH(QString, name);
        const QString question = QStringLiteral(" 녹음을 삭제할까요?\n삭제하면 목록에서 사라집니다.");
        // Without the isolate, each of these turns the question around.
        QVERIFY(!readingOrderFault(name + question, name, Paragraphs::whole).isEmpty());
        const QString sentence = isolate(name) + question;
        for (const Paragraphs paragraphs : {Paragraphs::whole, Paragraphs::perLine}) {
            const QString fault = readingOrderFault(sentence, name, paragraphs);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    void embedCutsThenIsolates()
    {
        const QString name = rlo + QString(3 * display_text::lineLimit, QChar(u'가'));
        const QString embedded = display_text::embed(name);
        QCOMPARE(embedded, fsi + cut(name, display_text::lineLimit) + pdi);
        QCOMPARE(DisplayText::embed(name), embedded);
    }
};

QTEST_MAIN(TestDisplayText)
#include "test_display_text.moc"
