#pragma once

#include <QColor>
#include <QFont>

// One kind of text of the exported document: the typeface at a size (points) and weight, a grey
// level, and the spacing after each of its paragraphs (points).
struct PdfTextStyle {
    qreal size;
    QFont::Weight weight;
    qreal grey;
    qreal paragraphSpacing;
};

namespace pdf_styles {
constexpr PdfTextStyle title{24, QFont::Bold, 0.08, 8};
constexpr PdfTextStyle brand{11, QFont::DemiBold, 0.45, 18};
constexpr PdfTextStyle heading{16, QFont::Bold, 0.11, 8};
constexpr PdfTextStyle body{11.5, QFont::Normal, 0.24, 14};
constexpr PdfTextStyle footer{9, QFont::Normal, 0.62, 0};
constexpr PdfTextStyle imageHeading{18, QFont::Bold, 0.11, 12};
} // namespace pdf_styles

QFont pdfFont(const PdfTextStyle &style);
QColor pdfColour(const PdfTextStyle &style);
