#include "corvanta_pdf_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "log_categories.h"
#include "pdf_image_payload.h"
#include "pdf_space_mapping.h"
#include "staged_file.h"

namespace {

// Lengths are in points (the page is 595 x 842 points). The writer runs at ten device units per
// point: Qt rounds every font's size to whole device units, and at one unit per point the body's
// 11.5 points would be drawn at 12.
constexpr qreal unitsPerPoint = 10;
constexpr qreal pageWidth = 595;
constexpr qreal pageHeight = 842;
constexpr qreal pageMargin = 54;
constexpr qreal textWidth = pageWidth - 2 * pageMargin;   // 487
constexpr qreal textHeight = pageHeight - 2 * pageMargin; // 734
constexpr QPointF footerTopLeft(pageMargin, pageHeight - pageMargin + 20);
// The bottom of the image page's heading line; the picture box lies 22 below it.
constexpr qreal imageHeadingBottom = pageMargin + 22;
constexpr QRectF imageBox(pageMargin, 98, textWidth, pageHeight - 108 - 62); // 672 high, centre y 434
constexpr qreal lineSpacing = 4;

constexpr qreal device(qreal points)
{
    return points * unitsPerPoint;
}
constexpr QRectF device(const QRectF &points)
{
    return QRectF(device(points.x()), device(points.y()), device(points.width()), device(points.height()));
}
// The text layout takes paragraph lengths in pixels of a 96 dpi screen and scales them to the device.
constexpr qreal layoutLength(qreal points)
{
    return points * 96 / 72;
}

const QString fontFamily = QStringLiteral("Noto Sans CJK KR");

struct Run {
    qreal size;
    QFont::Weight weight;
    qreal grey;
    qreal paragraphSpacing;
};
constexpr Run titleRun{24, QFont::Bold, 0.08, 8};
constexpr Run brandRun{11, QFont::DemiBold, 0.45, 18};
constexpr Run headingRun{16, QFont::Bold, 0.11, 8};
constexpr Run bodyRun{11.5, QFont::Normal, 0.24, 14};
constexpr Run footerRun{9, QFont::Normal, 0.62, 0};
constexpr Run imageHeadingRun{18, QFont::Bold, 0.11, 12};

QFont runFont(const Run &run)
{
    QFont font(fontFamily);
    font.setPointSizeF(run.size);
    font.setWeight(run.weight);
    // Unhinted outlines keep the advances, and so the line breaks, those of the typeface's design.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Shaped Latin text picks Noto's alternate digit glyphs (after a letter, "1" becomes a glyph no
    // character maps to) and the PDF loses those characters for search and copy. Latin needs no
    // shaping; Hangul and other complex scripts are still shaped.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QColor runColour(const Run &run)
{
    return QColor::fromRgbF(float(run.grey), float(run.grey), float(run.grey));
}

// Appends text (which ends with "\n") as paragraphs, one per line, each in the run's style.
void appendRun(QTextCursor &cursor, bool &atStart, const QString &text, const Run &run)
{
    QTextBlockFormat paragraph;
    paragraph.setLineHeight(layoutLength(lineSpacing), QTextBlockFormat::LineDistanceHeight);
    paragraph.setBottomMargin(layoutLength(run.paragraphSpacing));
    paragraph.setAlignment(Qt::AlignLeft);
    QTextCharFormat characters;
    characters.setFont(runFont(run));
    characters.setForeground(runColour(run));

    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeLast(); // what follows the final "\n"
    for (const QString &line : lines) {
        if (atStart) {
            cursor.setBlockFormat(paragraph);
            cursor.setBlockCharFormat(characters);
            atStart = false;
        } else {
            cursor.insertBlock(paragraph, characters);
        }
        cursor.insertText(line, characters);
    }
}

void buildText(QTextDocument &document, const QString &title, const QList<PdfSection> &sections)
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock(); // one layout at the end, not one per paragraph
    bool atStart = true;
    appendRun(cursor, atStart, title + QLatin1String("\n\n"), titleRun);
    appendRun(cursor, atStart, QStringLiteral("CORVANTA AI\n\n"), brandRun);
    for (const PdfSection &section : sections) {
        const QString heading = section.title.trimmed();
        if (!heading.isEmpty())
            appendRun(cursor, atStart, heading + QLatin1Char('\n'), headingRun);
        const QString body = section.body.trimmed();
        if (!body.isEmpty())
            appendRun(cursor, atStart, body + QLatin1String("\n\n"), bodyRun);
    }
    cursor.endEditBlock();
}

// One laid-out line and where its paragraph starts, relative to the top of its page's text area.
struct PlacedLine {
    QTextLine line;
    QPointF paragraphOrigin;
};
using TextPages = QList<QList<PlacedLine>>;

// The text is laid out as one continuous strip and cut into pages here, as fresh text areas are
// filled one after the other: a line goes on the current page when it fits in the area below the
// page's first line, else it opens the next page at that page's top. So every page starts at the
// top of its text area; the spacing after the previous page's last paragraph does not carry over.
// An empty paragraph takes its height like any other, but pages that would only hold empty
// paragraphs at the end are not drawn (no blank page after the text), and no line is left without
// a page.
TextPages paginate(const QTextDocument &document)
{
    document.documentLayout()->documentSize(); // finishes the layout
    TextPages pages(1);
    qsizetype lastWithText = 0;
    bool placedAny = false;
    qreal pageTop = 0; // on the strip
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *lines = block.layout();
        if (!lines)
            continue;
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const qreal top = lines->position().y() + line.y();
            // A hundredth of a point of tolerance for the layout's rounding. A line taller than the
            // whole area still gets a page.
            if (placedAny && top - pageTop + line.height() > device(textHeight) + device(0.01)) {
                pages.append(QList<PlacedLine>());
                pageTop = top;
            }
            placedAny = true;
            if (block.text().isEmpty())
                continue; // shows nothing; only its height counts
            pages.last().append({line, lines->position() - QPointF(0, pageTop)});
            lastWithText = pages.size() - 1;
        }
    }
    pages.resize(lastWithText + 1);
    return pages;
}

void drawTextPage(QPainter &painter, const QList<PlacedLine> &lines, int pageIndex)
{
    painter.fillRect(device(QRectF(0, 0, pageWidth, pageHeight)), Qt::white);
    painter.save();
    painter.translate(device(pageMargin), device(pageMargin));
    for (const PlacedLine &placed : lines)
        placed.line.draw(&painter, placed.paragraphOrigin);
    painter.restore();

    painter.setFont(runFont(footerRun));
    painter.setPen(runColour(footerRun));
    painter.drawText(device(QRectF(footerTopLeft, QSizeF(textWidth, pageMargin - 20))), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("CORVANTA AI · %1").arg(pageIndex + 1));
}

void drawImagePage(QPainter &painter, const PdfSection &section, const QImage &image)
{
    painter.fillRect(device(QRectF(0, 0, pageWidth, pageHeight)), Qt::white);
    painter.setFont(runFont(imageHeadingRun));
    painter.setPen(runColour(imageHeadingRun));
    const QString heading = section.title.trimmed().isEmpty() ? QStringLiteral("마인드맵") : section.title;
    painter.drawText(device(QRectF(pageMargin, 0, textWidth, imageHeadingBottom)), Qt::AlignLeft | Qt::AlignBottom,
                     heading);

    // Small pictures are enlarged too: the picture always fills the box in one direction.
    const qreal scale = qMin(imageBox.width() / image.width(), imageBox.height() / image.height());
    QRectF target(0, 0, image.width() * scale, image.height() * scale);
    target.moveCenter(imageBox.center());
    // As decoded: without this hint the PDF engine stores photographs and drawings alike as JPEG,
    // which blurs the lines and letters of a mind map.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.drawImage(device(target), image);
}

const QString contextFailure = QStringLiteral("PDF 컨텍스트를 만들지 못했습니다.");

} // namespace

std::optional<QString> writeCorvantaPdf(const QString &path, const QString &title, const QList<PdfSection> &sections)
{
    // Written beside the target and given its name when complete: a failed or interrupted export
    // never leaves a partial document under the chosen name, nor a visible one anywhere.
    StagedFile file(path);
    if (!file.open()) {
        qCWarning(lcHostPdf) << "cannot start the document:" << file.errorString();
        return contextFailure;
    }
    // The document is made in memory; once it is complete its font maps are mended and it is written out.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(int(72 * unitsPerPoint));
    writer.setPageSize(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(), QPageLayout::Point);
    writer.setCreator(QString());

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&writer);
    document.setUseDesignMetrics(true);
    document.setDocumentMargin(0);
    document.setTextWidth(device(textWidth)); // one continuous strip; paginate() cuts the pages
    buildText(document, title, sections);
    const TextPages textPages = paginate(document);

    QPainter painter;
    if (!painter.begin(&writer)) {
        qCWarning(lcHostPdf) << "cannot start the document: the PDF painter refused the file";
        return contextFailure;
    }
    for (int page = 0; page < textPages.size(); ++page) {
        if (page > 0)
            writer.newPage();
        drawTextPage(painter, textPages[page], page);
    }
    for (const PdfSection &section : sections) {
        if (!section.image || section.image->trimmed().isEmpty())
            continue;
        const std::optional<QImage> image = decodePdfImage(*section.image);
        if (!image)
            continue;
        writer.newPage();
        drawImagePage(painter, section, *image);
    }
    painter.end();
    mapSpaceGlyphsToSpace(bytes);

    if (!file.write(bytes) || !file.commit()) {
        qCWarning(lcHostPdf) << "the document could not be completed:" << file.errorString();
        return file.errorString();
    }
    return std::nullopt;
}
