// What a label lays out of a long text: short texts whole, long ones cut between two
// characters as a reader sees them, with "…" after the cut.
#include <QTest>

#include "ui/display_text.h"

using display_text::cut;

namespace {

const QString ellipsis(QChar(0x2026));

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
};

QTEST_GUILESS_MAIN(TestDisplayText)
#include "test_display_text.moc"
