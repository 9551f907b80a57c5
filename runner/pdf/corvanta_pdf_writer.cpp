#include "corvanta_pdf_writer.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include "log_categories.h"
#include "pdf_document_text.h"
#include "pdf_font_maps.h"
#include "pdf_image_payload.h"
#include "pdf_page_canvas.h"
#include "pdf_page_geometry.h"
#include "pdf_paragraph_layout.h"
#include "pdf_text_pages.h"
#include "staged_file.h"

using namespace pdf_geometry;

namespace {

void drawImagePage(PdfPageCanvas &canvas, const PdfSection &section, const QImage &image)
{
    QPainter &painter = canvas.painter();
    painter.fillRect(device(QRectF(0, 0, pageWidth, pageHeight)), Qt::white);
    QString heading = section.title.trimmed().isEmpty() ? QStringLiteral("마인드맵") : section.title;
    heading.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // Unbroken, each line as it is; the last line's bottom on the heading's baseline area.
    const PdfParagraphLayout lines(heading, pdf_styles::imageHeading, canvas.device(), std::nullopt);
    qreal top = device(imageHeadingBottom);
    for (int line = 0; line < lines.lineCount(); ++line)
        top -= lines.lineHeight(line);
    for (int line = 0; line < lines.lineCount(); ++line) {
        canvas.drawLine(lines, line, QPointF(device(pageMargin), top));
        top += lines.lineHeight(line);
    }

    // Small pictures are enlarged too: the picture always fills the box in one direction.
    const qreal scale = qMin(imageBox.width() / image.width(), imageBox.height() / image.height());
    QRectF target(0, 0, image.width() * scale, image.height() * scale);
    target.moveCenter(imageBox.center());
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
    // The document is made in memory; once it is complete its fonts are mended and it is written out.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(int(72 * unitsPerPoint));
    writer.setPageSize(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(), QPageLayout::Point);
    writer.setCreator(QString());

    QPainter painter;
    if (!painter.begin(&writer)) {
        qCWarning(lcHostPdf) << "cannot start the document: the PDF painter refused the file";
        return contextFailure;
    }
    // Pictures as decoded: without this hint the PDF engine stores photographs and drawings alike
    // as JPEG, which blurs the lines and letters of a mind map and the edges of colour emoji.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    PdfPageCanvas canvas(writer, painter);
    drawTextPages(documentParagraphs(title, sections), canvas);
    for (const PdfSection &section : sections) {
        if (!section.image || section.image->trimmed().isEmpty())
            continue;
        const std::optional<QImage> image = decodePdfImage(*section.image);
        if (!image)
            continue;
        canvas.newPage();
        drawImagePage(canvas, section, *image);
    }
    painter.end();
    const PdfTextRecord record = canvas.record();
    buffer.close();
    if (std::optional<QByteArray> mended = mendFonts(bytes, record))
        bytes = std::move(*mended);

    if (!file.write(bytes) || !file.commit()) {
        qCWarning(lcHostPdf) << "the document could not be completed:" << file.errorString();
        return file.errorString();
    }
    return std::nullopt;
}
