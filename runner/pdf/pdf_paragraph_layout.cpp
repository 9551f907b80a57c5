#include "pdf_paragraph_layout.h"

#include "pdf_page_geometry.h"

using pdf_geometry::device;

PdfParagraphLayout::PdfParagraphLayout(const QString &text, const PdfTextStyle &style, const QPaintDevice *device,
                                       std::optional<qreal> width)
    : layout_(std::make_unique<QTextLayout>(text, pdfFont(style), device))
    , style_(&style)
{
    // Left aligned whatever the direction of the text: a paragraph that starts with Arabic or Hebrew
    // keeps its own order of words but starts at the left margin like every other.
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(width ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout_->setTextOption(option);
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width.value_or(0));
    }
    layout_->endLayout();
}

qreal PdfParagraphLayout::lineAdvance(int i) const
{
    return lineHeight(i) + device(pdf_geometry::lineSpacing);
}

qreal PdfParagraphLayout::spacingAfter() const
{
    return device(style_->paragraphSpacing);
}

qreal PdfParagraphLayout::height() const
{
    qreal total = spacingAfter();
    for (int i = 0; i < lineCount(); ++i)
        total += lineAdvance(i);
    return total;
}
