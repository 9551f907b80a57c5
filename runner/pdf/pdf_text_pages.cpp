#include "pdf_text_pages.h"

#include <deque>

#include <QPainter>

#include "pdf_page_canvas.h"
#include "pdf_page_geometry.h"
#include "pdf_paragraph_layout.h"

using namespace pdf_geometry;

namespace {

// A hundredth of a point of tolerance for the layout's rounding.
constexpr qreal pageBottom = device(textHeight) + device(0.01);

class TextPages {
public:
    TextPages(const QList<PdfParagraph> &paragraphs, PdfPageCanvas &canvas)
        : paragraphs_(paragraphs)
        , canvas_(canvas)
    {
    }

    void draw()
    {
        startPage();
        for (qsizetype i = 0; i < paragraphs_.size(); ++i) {
            const PdfParagraphLayout paragraph = take(i);
            if (paragraphs_[i].isBlank()) {
                placeBlank(paragraph);
                continue;
            }
            if (keepsWithNext(i, paragraph)) {
                const qreal group = headingGroupHeight(i, paragraph);
                if (pageHasText_ && y_ + group > pageBottom && group <= pageBottom)
                    turnPage();
            }
            for (int line = 0; line < paragraph.lineCount(); ++line) {
                // A line taller than the whole area still gets a page.
                if (pageHasText_ && y_ + paragraph.lineHeight(line) > pageBottom)
                    turnPage();
                canvas_.drawLine(paragraph, line, device(QPointF(pageMargin, pageMargin)) + QPointF(0, y_));
                pageHasText_ = true;
                y_ += paragraph.lineAdvance(line);
            }
            y_ += paragraph.spacingAfter();
        }
        drawFooter();
    }

private:
    void startPage()
    {
        ++page_;
        y_ = 0;
        pageHasText_ = false;
        canvas_.painter().fillRect(device(QRectF(0, 0, pageWidth, pageHeight)), Qt::white);
    }

    void turnPage()
    {
        drawFooter();
        canvas_.newPage();
        startPage();
    }

    void drawFooter()
    {
        const PdfParagraphLayout footer(QStringLiteral("CORVANTA AI · %1").arg(page_), pdf_styles::footer,
                                        canvas_.device(), device(textWidth));
        canvas_.drawLine(footer, 0, device(footerTopLeft));
    }

    // Takes room only between lines: nothing at the top of a page, and nothing of what does not
    // fit at the bottom of one (it would be at the top of the next).
    void placeBlank(const PdfParagraphLayout &paragraph)
    {
        if (!pageHasText_)
            return;
        for (int line = 0; line < paragraph.lineCount(); ++line) {
            if (y_ + paragraph.lineHeight(line) > pageBottom)
                return;
            y_ += paragraph.lineAdvance(line);
        }
        y_ += paragraph.spacingAfter();
    }

    bool keepsWithNext(qsizetype i, const PdfParagraphLayout &paragraph) const
    {
        switch (paragraphs_[i].keep) {
        case PdfParagraph::Keep::WithNext:
            return true;
        case PdfParagraph::Keep::WithNextIfOneLine:
            return paragraph.lineCount() == 1;
        case PdfParagraph::Keep::None:
            break;
        }
        return false;
    }

    // From the top of the heading at i to the bottom of the first line it heads (0 when nothing
    // follows it); a heading that heads another heading keeps that one's group too.
    qreal headingGroupHeight(qsizetype i, const PdfParagraphLayout &heading)
    {
        qreal height = heading.height();
        for (qsizetype next = i + 1; next < paragraphs_.size() && !paragraphs_[next].isBlank(); ++next) {
            const PdfParagraphLayout &paragraph = ahead(next);
            if (!keepsWithNext(next, paragraph))
                return height + paragraph.lineHeight(0);
            height += paragraph.height();
        }
        return 0;
    }

    PdfParagraphLayout layOut(qsizetype i) const
    {
        return PdfParagraphLayout(paragraphs_[i].text, *paragraphs_[i].style, canvas_.device(), device(textWidth));
    }

    // The paragraph at i, laid out ahead for a heading group or now.
    PdfParagraphLayout take(qsizetype i)
    {
        if (!ahead_.empty() && aheadFrom_ == i) {
            PdfParagraphLayout paragraph = std::move(ahead_.front());
            ahead_.pop_front();
            ++aheadFrom_;
            return paragraph;
        }
        return layOut(i);
    }

    const PdfParagraphLayout &ahead(qsizetype i)
    {
        if (ahead_.empty())
            aheadFrom_ = i;
        while (aheadFrom_ + qsizetype(ahead_.size()) <= i)
            ahead_.push_back(layOut(aheadFrom_ + qsizetype(ahead_.size())));
        return ahead_[size_t(i - aheadFrom_)];
    }

    const QList<PdfParagraph> &paragraphs_;
    PdfPageCanvas &canvas_;
    std::deque<PdfParagraphLayout> ahead_; // paragraphs from aheadFrom_ on, laid out for a heading group
    qsizetype aheadFrom_ = 0;
    int page_ = 0;
    qreal y_ = 0; // below the top of the page's text area
    bool pageHasText_ = false;
};

} // namespace

void drawTextPages(const QList<PdfParagraph> &paragraphs, PdfPageCanvas &canvas)
{
    TextPages(paragraphs, canvas).draw();
}
