#include "pdf_text_style.h"

QFont pdfFont(const PdfTextStyle &style)
{
    QFont font(QStringLiteral("Noto Sans CJK KR"));
    font.setPointSizeF(style.size);
    font.setWeight(style.weight);
    // Unhinted outlines keep the advances, and so the line breaks, those of the typeface's design.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QColor pdfColour(const PdfTextStyle &style)
{
    return QColor::fromRgbF(float(style.grey), float(style.grey), float(style.grey));
}
