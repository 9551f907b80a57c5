#pragma once

#include <QList>
#include <QString>

#include "pdf_section.h"
#include "pdf_text_style.h"

// One paragraph of the document's text pages (one line of a run's text) in its style.
struct PdfParagraph {
    enum class Keep {
        None,
        WithNext,           // a section heading
        WithNextIfOneLine,  // a body line that opens a group of lines, as a summary block's title
    };
    QString text;
    const PdfTextStyle *style;
    Keep keep = Keep::None;

    // Shows nothing; it only takes its height, and not even that at the top of a page.
    bool isBlank() const { return text.trimmed().isEmpty(); }
};

// The document title and its empty line, the brand line and its empty line, then each section's
// heading (trimmed, when not empty) and body (trimmed, when not empty) followed by an empty line.
QList<PdfParagraph> documentParagraphs(const QString &title, const QList<PdfSection> &sections);
