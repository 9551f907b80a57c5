#include <csignal>
#include <sys/resource.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "pdf/corvanta_pdf_writer.h"
#include "pdf_text_maps.h"
#include "poppler.h"
#include "pypdf.h"

namespace {

const QColor pictureColour(200, 30, 40);

// The picture as PNG, padded so that its Base64 form ends with "==" (PNG readers ignore bytes after the end).
QByteArray paddedPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    while (bytes.size() % 3 != 1)
        bytes.append('\0');
    return bytes;
}

// A one-colour picture's PNG.
QByteArray pngBytes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(pictureColour);
    return paddedPng(image);
}

QString pngBase64(QSize size)
{
    return QString::fromLatin1(pngBytes(size).toBase64());
}

QImage noisyImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(17);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate());
    }
    return image;
}

QString noisyPngBase64()
{
    return QString::fromLatin1(paddedPng(noisyImage({40, 20})).toBase64());
}

// Where the picture colour covers the rendered page, in points.
QRectF pictureArea(const QImage &page, int dpi)
{
    QRect area;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            const QColor c(line[x]);
            if (qAbs(c.red() - pictureColour.red()) < 8 && qAbs(c.green() - pictureColour.green()) < 8 &&
                qAbs(c.blue() - pictureColour.blue()) < 8)
                area |= QRect(x, y, 1, 1);
        }
    }
    const qreal toPoints = 72.0 / dpi;
    return QRectF(area.x() * toPoints, area.y() * toPoints, area.width() * toPoints, area.height() * toPoints);
}

// The darkest grey inside a box of the rendered page (the colour of the text drawn there).
int darkestGrey(const QImage &page, const QRectF &points, int dpi)
{
    const qreal toPixels = dpi / 72.0;
    const QRect pixels = QRectF(points.topLeft() * toPixels, points.bottomRight() * toPixels).toRect() & page.rect();
    int darkest = 255;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            darkest = qMin(darkest, qGray(page.pixel(x, y)));
    }
    return darkest;
}

QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("%1번째 문장: 오늘 회의에서는 다음 분기 계획을 논의했습니다.").arg(i);
    return lines;
}

// A paragraph that takes two lines.
const QString twoLines =
    QStringLiteral("회의 첫머리에 참석자들이 지난주 결정사항을 다시 확인하고, 이번 주에 새로 논의할 안건의 순서를 정했습니다.");

// The bottom of a page's last line of text above the footer.
qreal textBottom(const QList<poppler::Word> &words)
{
    qreal bottom = 0;
    for (const poppler::Word &word : words) {
        if (word.box.top() < 808)
            bottom = word.box.bottom();
    }
    return bottom;
}

// Every footer line ("CORVANTA AI · n") of a page's text.
QStringList footersOf(const QString &pageText)
{
    QStringList footers;
    const QRegularExpression footer(QStringLiteral("CORVANTA AI · \\d+"));
    for (const QRegularExpressionMatch &match : footer.globalMatch(pageText))
        footers << match.captured(0);
    return footers;
}

} // namespace

class TestPdfWriter : public QObject {
    Q_OBJECT

    QTemporaryDir scratch;
    int written = 0;

    // Writes the document to a fresh file and fails the test when the writer reports a failure.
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

    void textDocumentsFitOnePage_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<PdfSection>>("sections");
        QTest::addColumn<QString>("expectedText"); // the page's words, spaces folded
        QTest::newRow("title only") << "회의록: 3/4 요약" << QList<PdfSection>{}
                                    << "회의록: 3/4 요약 CORVANTA AI CORVANTA AI · 1";
        QTest::newRow("empty title") << "" << QList<PdfSection>{} << "CORVANTA AI CORVANTA AI · 1";
        QTest::newRow("sections with neither heading nor body add nothing")
            << "제목" << QList<PdfSection>{{" ", "\n", std::nullopt}, {"", "", QString()}}
            << "제목 CORVANTA AI CORVANTA AI · 1";
        QTest::newRow("heading without body, body without heading")
            << "제목" << QList<PdfSection>{{"  요약  ", "", std::nullopt}, {"", "본문만 있는 구역", std::nullopt}}
            << "제목 CORVANTA AI 요약 본문만 있는 구역 CORVANTA AI · 1";
        QTest::newRow("runs in section order")
            << "주간 회의"
            << QList<PdfSection>{{"녹음 정보", "파일명: 주간 회의\n상태: 완료", std::nullopt},
                                 {"전사", "01:05  화자 1: 안녕하세요\n01:09  화자 2: 반갑습니다", std::nullopt}}
            << "주간 회의 CORVANTA AI 녹음 정보 파일명: 주간 회의 상태: 완료 전사 01:05 화자 1: 안녕하세요 "
               "01:09 화자 2: 반갑습니다 CORVANTA AI · 1";
        QTest::newRow("digits after Latin letters stay readable")
            << "Q3 2024 Review" << QList<PdfSection>{{"Agenda", "Item 1 at 10:30, room B2", std::nullopt}}
            << "Q3 2024 Review CORVANTA AI Agenda Item 1 at 10:30, room B2 CORVANTA AI · 1";
    }
    void textDocumentsFitOnePage()
    {
        QFETCH(QString, title);
        QFETCH(QList<PdfSection>, sections);
        QFETCH(QString, expectedText);
        const QString pdf = write(title, sections);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(poppler::pageSizes(pdf), QStringList{"595 x 842 pts (A4)"});
        const QStringList pages = poppler::pageTexts(pdf);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(poppler::folded(pages[0]), expectedText);
        QVERIFY(poppler::imageRows(pdf).isEmpty());
    }

    void longBodyFlowsOverThreeNumberedPagesThenThePicture()
    {
        const QStringList lines = numberedLines(50);
        const QString pdf = write("주간 회의록", {{" 전사 ", lines.join('\n'), std::nullopt},
                                                {"마인드맵", "마인드맵 이미지를 다음 페이지에 포함했습니다.",
                                                 "data:image/png;base64," + pngBase64({100, 50})}});
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(poppler::pageSizes(pdf), QStringList(4, "595 x 842 pts (A4)"));
        const QStringList pages = poppler::pageTexts(pdf);
        QCOMPARE(pages.size(), 4);
        for (int page = 1; page <= 3; ++page) {
            QCOMPARE(footersOf(pages[page - 1]), QStringList{QStringLiteral("CORVANTA AI · %1").arg(page)});
            // The footer is the page's last line.
            QVERIFY(pages[page - 1].trimmed().endsWith(QStringLiteral("CORVANTA AI · %1").arg(page)));
        }
        QVERIFY2(footersOf(pages[3]).isEmpty(), qPrintable(pages[3]));
        QCOMPARE(poppler::folded(pages[3]), QStringLiteral("마인드맵"));

        // Title, brand line and heading open the first page; every sentence follows once, in order.
        const QString first = poppler::folded(pages[0]);
        QVERIFY2(first.startsWith("주간 회의록 CORVANTA AI 전사 1번째 문장:"), qPrintable(first));
        const QString body = ' ' + poppler::folded(pages.mid(0, 3).join(' ')) + ' ';
        qsizetype from = 0;
        for (const QString &line : lines) {
            const qsizetype at = body.indexOf(' ' + line + ' ', from);
            QVERIFY2(at >= 0, qPrintable("missing or out of order: " + line));
            QCOMPARE(body.count(' ' + line + ' '), 1);
            from = at + line.size();
        }
        const QStringList images = poppler::imageRows(pdf);
        QCOMPARE(images.size(), 1);
        QCOMPARE(images[0].split(' ', Qt::SkipEmptyParts).value(0), QStringLiteral("4")); // on page 4

        for (int page = 1; page <= 4; ++page)
            poppler::renderPage(pdf, page, 72, QStringLiteral("pdf-three-pages-%1.png").arg(page));
    }

    void runsHaveTheirSizesPlacesAndGreys_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("lastOnPage"); // the brand line and the footer both read CORVANTA
        QTest::addColumn<qreal>("size");
        QTest::addColumn<int>("grey"); // 0..255
        QTest::newRow("title") << "제목줄" << false << 24.0 << int(0.08 * 255);
        QTest::newRow("brand line") << "CORVANTA" << false << 11.0 << int(0.45 * 255);
        QTest::newRow("section heading") << "소제목" << false << 16.0 << int(0.11 * 255);
        QTest::newRow("section body") << "본문입니다." << false << 11.5 << int(0.24 * 255);
        QTest::newRow("footer") << "CORVANTA" << true << 9.0 << int(0.62 * 255);
    }
    void runsHaveTheirSizesPlacesAndGreys()
    {
        QFETCH(QString, word);
        QFETCH(bool, lastOnPage);
        QFETCH(qreal, size);
        QFETCH(int, grey);
        const QString pdf = write("제목줄", {{"소제목", "본문입니다.", std::nullopt}});
        QVERIFY(!pdf.isEmpty());
        const QList<poppler::Word> words = poppler::words(pdf, 1);
        // Noto Sans CJK's line box is 1.448 em; the title's box fixes the scale for the others.
        const QRectF title = poppler::boxOf(words, "제목줄");
        QVERIFY(title.isValid());
        QCOMPARE(qRound(title.left()), 54);
        QCOMPARE(qRound(title.top()), 54);
        const QRectF box = lastOnPage ? poppler::lastBoxOf(words, word) : poppler::boxOf(words, word);
        QVERIFY2(box.isValid(), qPrintable(word));
        QVERIFY2(qAbs(box.height() / title.height() - size / 24.0) < 0.005,
                 qPrintable(QStringLiteral("box height %1 against the title's %2").arg(box.height()).arg(title.height())));
        QCOMPARE(qRound(box.left()), 54);
        const QImage page = poppler::renderPage(pdf, 1, 300);
        QVERIFY(qAbs(darkestGrey(page, box, 300) - grey) <= 3);
    }

    void footerAndTextKeepToTheirAreas()
    {
        const QString pdf = write("제목", {{"전사", numberedLines(30).join('\n'), std::nullopt}});
        QVERIFY(!pdf.isEmpty());
        for (int page = 1; page <= 2; ++page) {
            const QList<poppler::Word> words = poppler::words(pdf, page);
            QVERIFY(words.size() > 3);
            const poppler::Word footer = words.last();
            QCOMPARE(footer.text, QString::number(page));
            QVERIFY2(qAbs(footer.box.top() - 808) < 0.5, qPrintable(QString::number(footer.box.top())));
            for (const poppler::Word &word : words) {
                if (word.box.top() >= 808)
                    continue; // the footer line
                QVERIFY2(word.box.left() >= 53.9 && word.box.right() <= 541.1 && word.box.top() >= 53.9 &&
                             word.box.bottom() <= 788.1,
                         qPrintable(word.text));
            }
        }
    }

    void pictureIsScaledIntoTheBoxAndCentred_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QSizeF>("drawn");
        QTest::newRow("wide picture enlarged to the box's width") << QSize(100, 50) << QSizeF(487, 243.5);
        QTest::newRow("tall picture fills the box's height") << QSize(1000, 2000) << QSizeF(336, 672);
        QTest::newRow("small square enlarged") << QSize(8, 8) << QSizeF(487, 487);
    }
    void pictureIsScaledIntoTheBoxAndCentred()
    {
        QFETCH(QSize, pixels);
        QFETCH(QSizeF, drawn);
        const QString pdf = write("그림", {{"마인드맵", "", pngBase64(pixels)}});
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(poppler::pageCount(pdf), 2);
        const QStringList images = poppler::imageRows(pdf);
        QCOMPARE(images.size(), 1);
        const QStringList columns = images[0].split(' ', Qt::SkipEmptyParts);
        QCOMPARE(columns.value(0), QStringLiteral("2"));                // page
        QCOMPARE(columns.value(3), QString::number(pixels.width()));  // embedded at full resolution
        QCOMPARE(columns.value(4), QString::number(pixels.height()));

        const int dpi = 144;
        const QImage page = poppler::renderPage(pdf, 2, dpi,
                                                QStringLiteral("pdf-picture-%1x%2.png").arg(pixels.width()).arg(pixels.height()));
        const QRectF area = pictureArea(page, dpi);
        const qreal pixel = 72.0 / dpi;
        QVERIFY2(qAbs(area.width() - drawn.width()) <= 2 * pixel && qAbs(area.height() - drawn.height()) <= 2 * pixel,
                 qPrintable(QStringLiteral("drawn %1 x %2").arg(area.width()).arg(area.height())));
        // Centred on the box's centre: x 297.5, and 408 above the page's bottom edge.
        QVERIFY(qAbs(area.center().x() - 297.5) <= 2 * pixel);
        QVERIFY(qAbs(area.center().y() - (842 - 408)) <= 2 * pixel);

        const QList<poppler::Word> words = poppler::words(pdf, 2);
        QCOMPARE(words.size(), 1);
        QCOMPARE(words[0].text, QStringLiteral("마인드맵"));
        QCOMPARE(qRound(words[0].box.left()), 54);
        QVERIFY2(qAbs(words[0].box.bottom() - (842 - 766)) < 0.5, qPrintable(QString::number(words[0].box.bottom())));
        QVERIFY(words[0].box.bottom() < area.top());
    }

    void pictureTextRules_data()
    {
        // Noise compresses badly, so its Base64 holds "+" and "/" and the URL-safe row differs.
        const QString png = noisyPngBase64();
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<QString>>("image");
        QTest::addColumn<QString>("heading"); // of the picture page; empty: no picture page
        QTest::newRow("bare Base64") << "구조" << std::optional<QString>(png) << "구조";
        QTest::newRow("PNG data URL") << "구조" << std::optional<QString>("data:image/png;base64," + png) << "구조";
        QTest::newRow("outer white space trimmed") << "구조" << std::optional<QString>("\n  " + png + " \n") << "구조";
        QTest::newRow("no title: mind map") << "  " << std::optional<QString>(png) << "마인드맵";
        QTest::newRow("title kept as received") << "  회의 구조 " << std::optional<QString>(png) << "회의 구조";
        QTest::newRow("line break inside") << "구조" << std::optional<QString>(png.left(40) + "\n" + png.mid(40)) << "";
        QTest::newRow("padding removed") << "구조" << std::optional<QString>(QString(png).remove('=')) << "";
        QTest::newRow("character outside the alphabet") << "구조" << std::optional<QString>(png.left(40) + "*" + png.mid(41)) << "";
        QTest::newRow("URL-safe alphabet") << "구조" << std::optional<QString>(QString(png).replace('+', '-').replace('/', '_')) << "";
        QTest::newRow("Base64 of no picture") << "구조" << std::optional<QString>(QString::fromLatin1(QByteArray("not a picture").toBase64())) << "";
        QTest::newRow("data URL without payload") << "구조" << std::optional<QString>("data:image/png;base64,") << "";
        QTest::newRow("white space only") << "구조" << std::optional<QString>(" \n ") << "";
        QTest::newRow("empty") << "구조" << std::optional<QString>("") << "";
        QTest::newRow("none") << "구조" << std::optional<QString>() << "";
    }
    void pictureTextRules()
    {
        QFETCH(QString, title);
        QFETCH(std::optional<QString>, image);
        QFETCH(QString, heading);
        const QString pdf = write("문서", {{title, "본문은 남습니다.", image}});
        QVERIFY(!pdf.isEmpty());
        const QStringList pages = poppler::pageTexts(pdf);
        QCOMPARE(pages.size(), heading.isEmpty() ? 1 : 2);
        QVERIFY(poppler::folded(pages[0]).contains("본문은 남습니다."));
        QCOMPARE(poppler::imageRows(pdf).size(), heading.isEmpty() ? 0 : 1);
        if (!heading.isEmpty()) {
            QCOMPARE(poppler::folded(pages[1]), heading);
            // Outer spaces of the title are drawn, so the heading's first letter starts further right.
            const bool spaced = title.startsWith(' ') && !title.trimmed().isEmpty();
            QCOMPARE(poppler::words(pdf, 2).value(0).box.left() > 56, spaced);
        }
    }

    void picturePagesFollowInSectionOrderAfterAllText()
    {
        const QString png = pngBase64({30, 30});
        const QString pdf = write("문서", {{"첫 그림", "첫 본문", png},
                                           {"글만", numberedLines(40).join('\n'), std::nullopt},
                                           {"", "셋째 본문", png},
                                           {"깨진 그림", "넷째 본문", "@@@@"}});
        QVERIFY(!pdf.isEmpty());
        const QStringList pages = poppler::pageTexts(pdf);
        QVERIFY(pages.size() >= 4);
        const qsizetype textPages = pages.size() - 2;
        QCOMPARE(footersOf(pages[textPages - 1]), QStringList{QStringLiteral("CORVANTA AI · %1").arg(textPages)});
        QVERIFY(poppler::folded(pages[textPages - 1]).endsWith("깨진 그림 넷째 본문 " + footersOf(pages[textPages - 1])[0]));
        QCOMPARE(poppler::folded(pages[textPages]), QStringLiteral("첫 그림"));
        QCOMPARE(poppler::folded(pages[textPages + 1]), QStringLiteral("마인드맵"));
    }

    // Wherever the text ends relative to a page boundary, every line is drawn exactly once and
    // no page is left without text.
    void everyLineLandsOnADrawnPage()
    {
        for (int count = 1; count <= 45; ++count) {
            const QStringList lines = numberedLines(count);
            const QString pdf = write("제목", {{"전사", lines.join('\n'), std::nullopt}});
            QVERIFY(!pdf.isEmpty());
            const QStringList pages = poppler::pageTexts(pdf);
            QString all;
            for (int page = 0; page < pages.size(); ++page) {
                QVERIFY2(pages[page].contains("번째 문장"), qPrintable(QStringLiteral("%1 lines: page %2 has no text").arg(count).arg(page + 1)));
                QCOMPARE(footersOf(pages[page]), QStringList{QStringLiteral("CORVANTA AI · %1").arg(page + 1)});
                all += pages[page];
            }
            const QString text = ' ' + poppler::folded(all) + ' ';
            for (const QString &line : lines)
                QVERIFY2(text.count(' ' + line + ' ') == 1, qPrintable(QStringLiteral("%1 lines: %2").arg(count).arg(line)));
        }
    }

    // Every page's text starts at the top of its text area, however the page before ended: the
    // spacing after that page's last paragraph does not carry over.
    void continuationPagesStartAtTheTopOfTheTextArea()
    {
        // Page 1 ends with the 14th sentence, 6 points above the text area's bottom: less than
        // the 18 points of spacing after it.
        const QString pdf = write("제목", {{"전사", (QStringList{twoLines} + numberedLines(20)).join('\n'), std::nullopt},
                                           {"다음 구역", "마지막 문단", std::nullopt}});
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(poppler::pageCount(pdf), 2);
        const QList<poppler::Word> page1 = poppler::words(pdf, 1);
        QVERIFY(poppler::boxOf(page1, "정했습니다.").top() > poppler::boxOf(page1, "회의").bottom()); // two lines
        QVERIFY2(textBottom(page1) + 18 > 788, qPrintable(QStringLiteral("page 1 ends at %1").arg(textBottom(page1))));
        const QList<poppler::Word> page2 = poppler::words(pdf, 2);
        QVERIFY(!page2.isEmpty());
        QCOMPARE(page2[0].text, QStringLiteral("15번째"));
        QVERIFY2(qAbs(page2[0].box.top() - 54) < 0.5, qPrintable(QString::number(page2[0].box.top())));
        poppler::renderPage(pdf, 2, 72, QStringLiteral("pdf-continuation.png"));
    }

    // A blank paragraph takes its height between lines, but no room at the top of a page: the
    // page's first text starts at the top of its text area.
    void blankParagraphsTakeNoRoomAtAPageTop_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<PdfSection>>("sections");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("firstWord");
        const QString fourteen = (QStringList{twoLines} + numberedLines(14)).join('\n');
        QTest::newRow("empty title") << "" << QList<PdfSection>{{"요약", "본문", std::nullopt}} << 1 << "CORVANTA";
        // After the 14th sentence the section's closing empty paragraph no longer fits on page 1.
        QTest::newRow("a section's closing empty paragraph")
            << "제목" << QList<PdfSection>{{"전사", fourteen, std::nullopt}, {"다음 구역", "마지막 문단", std::nullopt}} << 2
            << "다음";
        QTest::newRow("the empty line between summary blocks")
            << "제목" << QList<PdfSection>{{"요약", fourteen + "\n\n안건 3\n세 번째 안건의 내용", std::nullopt}} << 2 << "안건";
    }
    void blankParagraphsTakeNoRoomAtAPageTop()
    {
        QFETCH(QString, title);
        QFETCH(QList<PdfSection>, sections);
        QFETCH(int, page);
        QFETCH(QString, firstWord);
        const QString pdf = write(title, sections);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(poppler::pageCount(pdf), page);
        const QList<poppler::Word> words = poppler::words(pdf, page);
        QVERIFY(!words.isEmpty());
        QCOMPARE(words[0].text, firstWord);
        QVERIFY2(qAbs(words[0].box.top() - 54) < 0.5, qPrintable(QString::number(words[0].box.top())));
    }

    // A heading never ends a page without the first line it heads, wherever the text before it
    // ends: a section's heading, and the title of a summary block (a line that follows an empty
    // one and heads the lines after it).
    void headingsStayWithTheirFirstLine_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::newRow("section heading") << "결론 구역";
        QTest::newRow("summary block title") << "안건 3";
    }
    void headingsStayWithTheirFirstLine()
    {
        QFETCH(QString, heading);
        const QString headingWord = heading.section(' ', 0, 0);
        bool movedToTheNextPage = false;
        // A paragraph of one more line each time: the end of page 1 moves in steps smaller than
        // a heading with its first line, over the whole page.
        for (int lines = 1; lines <= 38; ++lines) {
            const QString filler = QStringLiteral("회의록 정리 ").repeated(8 * lines).trimmed();
            const QList<PdfSection> sections = heading == "결론 구역"
                ? QList<PdfSection>{{"전사", filler, std::nullopt}, {heading, "첫 줄입니다.\n둘째 줄입니다.", std::nullopt}}
                : QList<PdfSection>{{"요약", filler + "\n\n" + heading + "\n첫 줄입니다.\n둘째 줄입니다.", std::nullopt}};
            const QString pdf = write("제목", sections);
            QVERIFY(!pdf.isEmpty());
            const QList<poppler::Word> page1 = poppler::words(pdf, 1);
            const QRectF box = poppler::boxOf(page1, headingWord);
            if (!box.isValid()) {
                movedToTheNextPage = true;
                continue;
            }
            const QRectF first = poppler::boxOf(page1, "첫");
            QVERIFY2(first.isValid() && first.top() > box.bottom(),
                     qPrintable(QStringLiteral("%1 lines before: %2 ends page 1").arg(lines).arg(heading)));
        }
        QVERIFY2(movedToTheNextPage, "no document took the heading to page 2");
    }

    // Every line is set flush left, also a paragraph that starts with right-to-left text, which
    // keeps the order of its words.
    void rightToLeftParagraphsStartAtTheLeftMargin_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("Arabic") << "مرحبا بالعالم";
        QTest::newRow("Hebrew") << "שלום עולם";
        QTest::newRow("Hebrew, then Korean") << "שלום 회의록";
    }
    void rightToLeftParagraphsStartAtTheLeftMargin()
    {
        QFETCH(QString, line);
        const QString pdf = write(line, {{"본문", line, std::nullopt}});
        QVERIFY(!pdf.isEmpty());
        // By the line's top, the left of its leftmost word: words of one line whose fonts reach
        // higher or lower by a few points go with it.
        QMap<qreal, qreal> lineLefts;
        for (const poppler::Word &word : poppler::words(pdf, 1)) {
            auto line = lineLefts.begin();
            while (line != lineLefts.end() && qAbs(line.key() - word.box.top()) >= 6)
                ++line;
            if (line == lineLefts.end())
                lineLefts.insert(word.box.top(), word.box.left());
            else
                *line = qMin(*line, word.box.left());
        }
        QCOMPARE(lineLefts.size(), 5); // title, brand line, heading, body, footer
        for (auto it = lineLefts.cbegin(); it != lineLefts.cend(); ++it)
            QVERIFY2(qAbs(it.value() - 54) < 0.5, qPrintable(QStringLiteral("the line at %1 starts at %2").arg(it.key()).arg(it.value())));
        poppler::renderPage(pdf, 1, 72, QStringLiteral("pdf-right-to-left-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
    }

    // A transcript longer than one strip of laid-out text can hold (about 24,000 segments at the
    // writer's resolution) is written whole, every segment on its page.
    void longTranscriptIsWrittenWhole()
    {
        const int segments = 25000;
        const QString pdf = write("긴 녹음", {{"전사", numberedLines(segments).join('\n'), std::nullopt}});
        QVERIFY(!pdf.isEmpty());
        const int pages = poppler::pageCount(pdf);
        QVERIFY2(pages > segments / 25, qPrintable(QString::number(pages)));
        const QString lastPage = poppler::run("pdftotext", {"-layout", "-f", QString::number(pages), "-l",
                                                              QString::number(pages), pdf, "-"});
        QVERIFY2(poppler::folded(lastPage).endsWith(QStringLiteral("%1 CORVANTA AI · %2").arg(numberedLines(segments).last()).arg(pages)),
                 qPrintable(lastPage));
    }

    void longTextIsNeverCutShort()
    {
        const QStringList lines = numberedLines(2000);
        const QString unbroken = QString("가나다라마바사아자차카타파하").repeated(200); // no break opportunity a word-wrapper likes
        const QString pdf = write("긴 문서", {{"전사", lines.join('\n'), std::nullopt}, {"끝", unbroken, std::nullopt}});
        QVERIFY(!pdf.isEmpty());
        const QStringList pages = poppler::pageTexts(pdf);
        QVERIFY(pages.size() > 60);
        QCOMPARE(footersOf(pages.last()), QStringList{QStringLiteral("CORVANTA AI · %1").arg(pages.size())});
        QVERIFY(poppler::folded(pages.join(' ')).contains(lines.last()));
        QString compact = pages.join(QString());
        compact.remove(QRegularExpression("CORVANTA AI · \\d+")).remove(QRegularExpression("\\s"));
        QVERIFY(compact.endsWith("끝" + unbroken));
    }

    // Each font is an embedded subset, named with its own subset tag as the PDF format asks of
    // subsets, and has a text map.
    void fontsAreEmbeddedSubsets()
    {
        const QString pdf = write("한글 제목", {{"요약", "본문과 숫자 123, English words.", std::nullopt}});
        QVERIFY(!pdf.isEmpty());
        const QStringList fonts = poppler::fontRows(pdf);
        QVERIFY(fonts.size() >= 2); // at least the bold title and the regular body
        QSet<QString> tags;
        for (const QString &row : fonts) {
            QVERIFY2(QRegularExpression("^[A-Z]{6}\\+NotoSansCJKkr-").match(row).hasMatch(), qPrintable(row));
            tags.insert(row.left(6));
            const QStringList columns = row.split(' ', Qt::SkipEmptyParts);
            const qsizetype encoding = columns.indexOf("Identity-H");
            QVERIFY2(encoding > 0 && columns.mid(encoding + 1, 3) == QStringList({"yes", "yes", "yes"}),
                     qPrintable(row)); // embedded, a subset, with a text map
        }
        QCOMPARE(tags.size(), fonts.size());
        // The whole typeface is megabytes; only the glyphs used are in the file.
        QVERIFY2(QFileInfo(pdf).size() < 100 * 1024, qPrintable(QString::number(QFileInfo(pdf).size())));
    }

    void locationThatCannotBeOpenedIsContextFailure()
    {
        const QString path = scratch.filePath("missing-folder/doc.pdf");
        QCOMPARE(writeCorvantaPdf(path, "제목", {}), std::optional<QString>("PDF 컨텍스트를 만들지 못했습니다."));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(scratch.filePath("missing-folder")));
    }

    // The disk fills up half-way (a file size limit stands in for it): no partial document, no
    // leftover beside it.
    void writeThatFailsHalfwayLeavesNoFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("doc.pdf");
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        struct sigaction previousAction{};
        QCOMPARE(::sigaction(SIGXFSZ, &ignore, &previousAction), 0);
        rlimit previous{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit small = previous;
        small.rlim_cur = 16 * 1024;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const std::optional<QString> failure =
            writeCorvantaPdf(path, "제목", {{"전사", numberedLines(400).join('\n'), pngBase64({300, 300})}});
        ::setrlimit(RLIMIT_FSIZE, &previous);
        ::sigaction(SIGXFSZ, &previousAction, nullptr);

        QVERIFY(failure.has_value());
        QVERIFY(!failure->isEmpty());
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{});
    }

    // Spaces read back as U+0020 in readers that take the fonts' ToUnicode maps as they are (pypdf
    // here; copy and paste, search and screen readers of other viewers alike), not as tabs.
    void spacesReadBackAsSpaces()
    {
        const QString pdf = write("주간 팀 회의", {{"녹음 정보", "파일명: 주간 팀 회의\n상태: 완료", std::nullopt},
                                                 {"Agenda", "Item 1 at 10:30, room B2", std::nullopt}});
        QVERIFY(!pdf.isEmpty());
        const QStringList texts = toUnicodeTexts(pdf);
        QVERIFY(texts.contains(" "));
        for (const QString &text : texts) {
            for (const QChar c : text)
                QVERIFY2(c >= ' ', qPrintable(QStringLiteral("a glyph reads back as U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))));
        }
        const QStringList pages = pypdf::pageTexts(pdf);
        QCOMPARE(pages.size(), 1);
        const QStringList lines{"주간 팀 회의", "파일명: 주간 팀 회의", "상태: 완료", "Item 1 at 10:30, room B2", "CORVANTA AI · 1"};
        for (const QString &line : lines)
            QVERIFY2(pages[0].contains(line), qPrintable(pages[0]));
        QVERIFY2(!pages[0].contains('\t'), qPrintable(pages[0]));
    }

    // The picture goes into the file as decoded, not re-encoded with losses.
    void pictureIsStoredAsDecoded()
    {
        const QImage picture = noisyImage({64, 48}); // noise: every lossy encoding changes it
        const QString pdf = write("그림", {{"마인드맵", "", QString::fromLatin1(paddedPng(picture).toBase64())}});
        QVERIFY(!pdf.isEmpty());
        const QStringList rows = poppler::imageRows(pdf);
        QCOMPARE(rows.size(), 1);
        QVERIFY2(!rows[0].contains(QStringLiteral("jpeg")), qPrintable(rows[0]));
        const QList<QImage> stored = poppler::storedImages(pdf);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].convertToFormat(QImage::Format_RGB32), picture);
    }

    // Text that looks like markup is written as it reads, in every run of the document, and
    // nothing it names is fetched.
    void markupIsWrittenAsItReads()
    {
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        const QString markup =
            QStringLiteral("<b>굵게</b> A &lt; B <img src=\"http://127.0.0.1:%1/x\">").arg(listener.serverPort());
        const QString pdf = write(markup, {{markup, markup + "\n<br>두 번째 줄 &amp; <u>밑줄</u>", pngBase64({20, 10})}});
        QVERIFY(!pdf.isEmpty());
        const QString body = "<br>두 번째 줄 &amp; <u>밑줄</u>";
        // The title wraps, and pypdf also breaks lines where the script changes: white space aside,
        // each reader reads every character as written; the heading and the body line, which fit
        // on one line, read back whole.
        const auto solid = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); };
        const QStringList expected{solid(markup + "CORVANTA AI" + markup + markup + body + "CORVANTA AI · 1"), solid(markup)};
        QStringList popplerPages = poppler::pageTexts(pdf);
        QVERIFY2(poppler::folded(popplerPages.value(0)).contains(markup + ' ' + markup + ' ' + body), qPrintable(popplerPages.value(0)));
        QStringList pypdfPages = pypdf::pageTexts(pdf);
        for (QString &page : popplerPages)
            page = solid(page);
        for (QString &page : pypdfPages)
            page = solid(page);
        QCOMPARE(popplerPages, expected);
        QCOMPARE(pypdfPages, expected);
        QVERIFY(!listener.waitForNewConnection(200));
        poppler::renderPage(pdf, 1, 72, QStringLiteral("pdf-markup-verbatim.png"));
    }

    // Killed at the moment the complete document would be given its name: nothing visible stays
    // in the folder, also where the file system cannot hold unnamed files.
    void crashBeforeTheNameLeavesNothingVisible_data()
    {
        QTest::addColumn<bool>("unnamedFiles");
        QTest::addColumn<int>("hiddenLeftovers");
        QTest::newRow("file system with unnamed files") << true << 0;
        QTest::newRow("network file system") << false << 1;
    }
    void crashBeforeTheNameLeavesNothingVisible()
    {
        QFETCH(bool, unnamedFiles);
        QFETCH(int, hiddenLeftovers);
        QTemporaryDir folder;
        QTemporaryDir warmUp;
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList arguments{folder.path(), warmUp.path()};
        if (!unnamedFiles)
            arguments.prepend(QStringLiteral("--no-unnamed-files"));
        probe.start(qEnvironmentVariable("CORVANTA_PDF_CRASH_PROBE"), arguments);
        QVERIFY(probe.waitForFinished(60000));
        if (probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 4)
            QSKIP("this system does not let a process install a seccomp filter");
        QCOMPARE(probe.exitStatus(), QProcess::CrashExit); // killed as the name was being given
        const QStringList entries =
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QCOMPARE(entries.size(), hiddenLeftovers);
        for (const QString &entry : entries) {
            QVERIFY2(entry.startsWith(QStringLiteral(".회의록.pdf.")), qPrintable(entry));
            QCOMPARE(poppler::pageCount(folder.filePath(entry)), 1); // the complete document
        }
    }
};

QTEST_MAIN(TestPdfWriter)
#include "test_pdf_writer.moc"
