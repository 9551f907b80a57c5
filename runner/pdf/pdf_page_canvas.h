#pragma once

#include "pdf_glyph_painter.h"
#include "pdf_paragraph_layout.h"

class QPainter;
class QPdfWriter;

// The document's pages as they are drawn, one after the other: every line of text goes through
// here, so that the record of what each glyph stands for follows the pages the writer makes.
class PdfPageCanvas {
public:
    // The painter is active on the writer, on its first page.
    PdfPageCanvas(QPdfWriter &writer, QPainter &painter);

    const QPaintDevice *device() const;
    QPainter &painter() { return painter_; }
    void newPage();
    // Draws the paragraph's line in its style, the line's top-left corner at topLeft (device units).
    void drawLine(const PdfParagraphLayout &paragraph, int line, QPointF topLeft);
    PdfTextRecord record() const { return glyphs_.record(); }

private:
    QPdfWriter &writer_;
    QPainter &painter_;
    PdfGlyphPainter glyphs_;
};
