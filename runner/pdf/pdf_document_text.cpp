#include "pdf_document_text.h"

namespace {

// Appends text (which ends with "\n") as paragraphs, one per line.
void appendRun(QList<PdfParagraph> &paragraphs, const QString &text, const PdfTextStyle &style)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeLast(); // what follows the final "\n"
    for (QString &line : lines)
        paragraphs.append({std::move(line), &style});
}

// A line that starts the body or follows an empty one and is followed by another line is the
// title of what follows (a summary block's title, a mind-map branch); it stays with that line.
void markGroupTitles(QList<PdfParagraph> &paragraphs, qsizetype bodyStart)
{
    for (qsizetype i = bodyStart; i + 1 < paragraphs.size(); ++i) {
        const bool opens = i == bodyStart || paragraphs[i - 1].isBlank();
        if (opens && !paragraphs[i].isBlank() && !paragraphs[i + 1].isBlank())
            paragraphs[i].keep = PdfParagraph::Keep::WithNextIfOneLine;
    }
}

} // namespace

QList<PdfParagraph> documentParagraphs(const QString &title, const QList<PdfSection> &sections)
{
    QList<PdfParagraph> paragraphs;
    appendRun(paragraphs, title + QLatin1String("\n\n"), pdf_styles::title);
    appendRun(paragraphs, QStringLiteral("CORVANTA AI\n\n"), pdf_styles::brand);
    for (const PdfSection &section : sections) {
        const QString heading = section.title.trimmed();
        if (!heading.isEmpty()) {
            const qsizetype start = paragraphs.size();
            appendRun(paragraphs, heading + QLatin1Char('\n'), pdf_styles::heading);
            for (qsizetype i = start; i < paragraphs.size(); ++i)
                paragraphs[i].keep = PdfParagraph::Keep::WithNext;
        }
        const QString body = section.body.trimmed();
        if (!body.isEmpty()) {
            const qsizetype start = paragraphs.size();
            appendRun(paragraphs, body + QLatin1String("\n\n"), pdf_styles::body);
            markGroupTitles(paragraphs, start);
        }
    }
    return paragraphs;
}
