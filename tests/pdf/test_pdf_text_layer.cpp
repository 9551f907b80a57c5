#include <limits>

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "mutool.h"
#include "pdf/corvanta_pdf_writer.h"
#include "pdf/pdf_glyph_text.h"
#include "pdf_text_maps.h"
#include "pdfminer.h"
#include "poppler.h"
#include "pypdf.h"

namespace {

// The text without the embedding marks that pdftotext puts around right-to-left text.
QString withoutReaderMarks(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}]")));
}

QString solid(QString text)
{
    return withoutReaderMarks(text).remove(QRegularExpression(QStringLiteral("\\s")));
}

// How many pixels differ in grey by more than a quarter between two renderings of a page.
qsizetype differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return std::numeric_limits<qsizetype>::max();
    qsizetype differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64)
                ++differing;
        }
    }
    return differing;
}

bool hasInk(const QImage &page, const QRectF &points, int dpi)
{
    const qreal toPixels = dpi / 72.0;
    const QRect pixels = QRectF(points.topLeft() * toPixels, points.bottomRight() * toPixels).toRect() & page.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (qGray(page.pixel(x, y)) < 160)
                return true;
        }
    }
    return false;
}

// Pixels of strong colour (the text itself is grey) inside a box of the page.
int colouredPixels(const QImage &page, const QRectF &points, int dpi)
{
    const qreal toPixels = dpi / 72.0;
    const QRect pixels = QRectF(points.topLeft() * toPixels, points.bottomRight() * toPixels).toRect() & page.rect();
    int coloured = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.hsvSaturation() > 120 && c.value() > 80)
                ++coloured;
        }
    }
    return coloured;
}

} // namespace

class TestPdfTextLayer : public QObject {
    Q_OBJECT

    QTemporaryDir scratch;
    int written = 0;

    QString write(const QString &title, const QList<PdfSection> &sections)
    {
        const QString path = scratch.filePath(QStringLiteral("doc-%1.pdf").arg(++written));
        const std::optional<QString> failure = writeCorvantaPdf(path, title, sections);
        if (failure)
            qWarning() << "write failed:" << *failure;
        return failure ? QString() : path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
    }

    // Text as people write it reads back as written in each reader, in the title's bold face and
    // in the body's regular one; the direction marks that keep a name from turning the sentence
    // around it are laid out but neither drawn nor read.
    void textReadsBackInEveryReader_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("digits after Latin letters") << "Item 1 at 10:30, room B2" << "Item 1 at 10:30, room B2";
        const QString looseJamo = QString::fromUtf8("\u1112\u1161\u11AB\u1100\u1173\u11AF 회의.wav");
        QTest::newRow("Hangul from loose jamo") << looseJamo << looseJamo;
        QTest::newRow("letter and combining mark") << QString::fromUtf8("Cafe\u0301 메뉴") << QString::fromUtf8("Cafe\u0301 메뉴");
        QTest::newRow("Arabic") << "مرحبا بالعالم" << "مرحبا بالعالم";
        QTest::newRow("emoji beyond U+FFFF") << "회의 🎉 👩‍👩‍👧‍👦 메모 😀.wav" << "회의 🎉 👩‍👩‍👧‍👦 메모 😀.wav";
        QTest::newRow("isolated name") << QString::fromUtf8("파일명: \u2068회의록\u2069") << "파일명: 회의록";
        QTest::newRow("isolated Hebrew name") << QString::fromUtf8("파일명: \u2068שלום\u2069") << "파일명: שלום";
    }
    void textReadsBackInEveryReader()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        const QString pdf = write(line, {{"본문", line, std::nullopt}});
        QVERIFY(!pdf.isEmpty());
        const QString wanted = solid(expected);
        const QList<std::pair<const char *, QStringList>> readers{{"pdftotext", poppler::pageTexts(pdf)},
                                                                   {"pypdf", pypdf::pageTexts(pdf)},
                                                                   {"pdfminer", pdfminer::pageTexts(pdf)},
                                                                   {"mutool", mutool::pageTexts(pdf)}};
        for (const auto &[reader, pages] : readers) {
            QCOMPARE(pages.size(), 1);
            // Readers break lines differently where the font changes: white space aside, every
            // character reads back, once in the title and once in the body.
            QVERIFY2(solid(pages[0]).count(wanted) == 2,
                     qPrintable(QStringLiteral("%1 read: %2").arg(reader, pages[0])));
        }
        const QString spaced = withoutReaderMarks(poppler::folded(poppler::pageTexts(pdf).value(0)));
        QVERIFY2(spaced.contains(expected), qPrintable("pdftotext keeps the spaces: " + spaced));
    }

    // Shaped text is drawn as its composed form is: loose jamo as the syllable, a letter with its
    // combining mark as the accented letter, Arabic letters joined.
    void shapedTextDrawsAsItsComposedForm_data()
    {
        QTest::addColumn<QString>("shaped");
        QTest::addColumn<QString>("composed");
        QTest::newRow("Hangul from loose jamo")
            << QString::fromUtf8("\u1112\u1161\u11AB\u1100\u1173\u11AF 회의") << QString::fromUtf8("한글 회의");
        QTest::newRow("letter and combining mark") << QString::fromUtf8("Cafe\u0301") << QString::fromUtf8("Caf\u00E9");
        // The joined forms of the same letters, as presentation forms that need no shaping.
        QTest::newRow("Arabic letters")
            << QString::fromUtf8("\u0645\u0631\u062D\u0628\u0627") << QString::fromUtf8("\uFEE3\uFEAE\uFEA3\uFE92\uFE8E");
    }
    void shapedTextDrawsAsItsComposedForm()
    {
        QFETCH(QString, shaped);
        QFETCH(QString, composed);
        const QString shapedPdf = write("문서", {{"본문", shaped, std::nullopt}});
        const QString composedPdf = write("문서", {{"본문", composed, std::nullopt}});
        QVERIFY(!shapedPdf.isEmpty() && !composedPdf.isEmpty());
        const QString name = QString(QTest::currentDataTag()).replace(' ', '-');
        const QImage drawn = poppler::renderPage(shapedPdf, 1, 144, "pdf-shaped-" + name + ".png");
        const QImage expected = poppler::renderPage(composedPdf, 1, 144);
        const qsizetype differing = differingPixels(drawn, expected);
        QVERIFY2(differing <= 4, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
    }

    // Emoji are drawn, in colour where the emoji font is a colour one, never left as a gap; every
    // character beyond U+FFFF is in the text map as its UTF-16 pair. A second document drawn by
    // the same process looks the same (embedding the colour font would leave the process measuring
    // its glyphs wrongly, and the next document's emoji on top of each other).
    void emojiAreDrawnAndMapped()
    {
        const QString pdf = write("문서", {{"본문", "🎉 👩‍👩‍👧‍👦 😀", std::nullopt}});
        QVERIFY(!pdf.isEmpty());
        const int dpi = 144;
        const QImage page = poppler::renderPage(pdf, 1, dpi, "pdf-emoji.png");
        const QString again = write("문서", {{"본문", "🎉 👩‍👩‍👧‍👦 😀", std::nullopt}});
        QVERIFY(!again.isEmpty());
        QCOMPARE(poppler::renderPage(again, 1, dpi), page);
        const QList<poppler::Word> words = poppler::words(pdf, 1);
        for (const QString &emoji : {QStringLiteral("🎉"), QStringLiteral("👩‍👩‍👧‍👦"), QStringLiteral("😀")}) {
            const QRectF box = poppler::boxOf(words, emoji);
            QVERIFY2(box.isValid(), qPrintable(emoji + " is not in the text"));
            QVERIFY2(hasInk(page, box, dpi), qPrintable(emoji + " is a blank"));
        }
        QVERIFY(colouredPixels(page, poppler::boxOf(words, "🎉"), dpi) > 50);
        // Every character, the family's too, is a glyph's whole text: a surrogate pair each.
        const QStringList texts = toUnicodeTexts(pdf);
        for (const QString &character : {QStringLiteral("🎉"), QStringLiteral("👩"), QStringLiteral("\u200D"),
                                          QStringLiteral("👧"), QStringLiteral("👦"), QStringLiteral("😀")})
            QVERIFY2(texts.contains(character), qPrintable(texts.join(' ')));
    }

    // How a cluster's characters are shared out over the glyphs it was shaped into.
    void clusterCharactersGoToItsGlyphs_data()
    {
        QTest::addColumn<QString>("cluster");
        QTest::addColumn<int>("glyphs");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("one each") << "a" << 1 << QStringList{"a"};
        QTest::newRow("syllable of loose jamo in one glyph")
            << QString::fromUtf8("\u1112\u1161\u11AB") << 1 << QStringList{QString::fromUtf8("\u1112\u1161\u11AB")};
        QTest::newRow("letter and mark in two glyphs")
            << QString::fromUtf8("e\u0301") << 2 << QStringList{"e", QString::fromUtf8("\u0301")};
        QTest::newRow("surrogate pair is one character") << "😀" << 1 << QStringList{"😀"};
        QTest::newRow("more characters than glyphs") << "ffi" << 2 << QStringList{"f", "fi"};
        QTest::newRow("more glyphs than characters") << "😀" << 3 << QStringList{"😀", "", ""};
        QTest::newRow("no glyph") << "\t" << 0 << QStringList{};
    }
    void clusterCharactersGoToItsGlyphs()
    {
        QFETCH(QString, cluster);
        QFETCH(int, glyphs);
        QFETCH(QStringList, texts);
        QCOMPARE(glyphTexts(cluster, glyphs), texts);
    }
};

QTEST_MAIN(TestPdfTextLayer)
#include "test_pdf_text_layer.moc"
