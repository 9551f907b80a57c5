#pragma once

#include <memory>
#include <optional>

#include <QTextLayout>

#include "pdf_text_style.h"

class QPaintDevice;

// One paragraph broken into lines for the page, in device units. Every line is placed at the
// layout's origin: where a line goes on its page is the page flow's business, so no position
// grows with the length of the document.
class PdfParagraphLayout {
public:
    // Lines as wide as width, or unbroken (but at line separators) without one.
    PdfParagraphLayout(const QString &text, const PdfTextStyle &style, const QPaintDevice *device,
                       std::optional<qreal> width);

    const QTextLayout &layout() const { return *layout_; }
    const PdfTextStyle &style() const { return *style_; }
    int lineCount() const { return layout_->lineCount(); }
    QTextLine line(int i) const { return layout_->lineAt(i); }
    qreal lineHeight(int i) const { return layout_->lineAt(i).height(); }
    // From the top of a line to the top of the next: its height and the line spacing.
    qreal lineAdvance(int i) const;
    // The room the paragraph takes: its lines' advances and the spacing after it.
    qreal height() const;
    qreal spacingAfter() const;

private:
    std::unique_ptr<QTextLayout> layout_;
    const PdfTextStyle *style_;
};
