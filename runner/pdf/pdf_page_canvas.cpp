#include "pdf_page_canvas.h"

#include <QPainter>
#include <QPdfWriter>

PdfPageCanvas::PdfPageCanvas(QPdfWriter &writer, QPainter &painter)
    : writer_(writer)
    , painter_(painter)
    , glyphs_(painter)
{
    glyphs_.startPage();
}

const QPaintDevice *PdfPageCanvas::device() const
{
    return &writer_;
}

void PdfPageCanvas::newPage()
{
    writer_.newPage();
    glyphs_.startPage();
}

void PdfPageCanvas::drawLine(const PdfParagraphLayout &paragraph, int line, QPointF topLeft)
{
    painter_.setPen(pdfColour(paragraph.style()));
    glyphs_.drawLine(paragraph.layout(), paragraph.line(line), topLeft);
}
