#include "pdf_glyph_painter.h"

#include <algorithm>
#include <optional>

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include "pdf_glyph_text.h"
#include "pdf_text_layer_font.h"

namespace {

// The line's glyph runs without the glyphs of direction controls: the line's text is taken in
// pieces between them. Each control is a cluster of its own (no character joins one).
QList<QGlyphRun> runsBetweenControls(const QTextLine &line, QStringView text)
{
    QList<QGlyphRun> runs;
    const int end = line.textStart() + line.textLength();
    for (int from = line.textStart(); from < end;) {
        int to = from;
        while (to < end && !isBidiControl(text[to].unicode()))
            ++to;
        if (to > from)
            runs += line.glyphRuns(from, to - from);
        from = to + 1;
    }
    return runs;
}

// The character the font maps to the glyph that stands for text, if text is one character: white
// space of any kind reads back as a space when it is drawn with the space's glyph.
std::optional<QString> naturalText(const QRawFont &font, quint32 glyph, const QString &text)
{
    if (text.isEmpty() || text.size() > 2 || (text.size() == 2 && !text[0].isHighSurrogate()))
        return std::nullopt;
    if (text[0].isSpace() && font.glyphIndexesForString(QStringLiteral(" ")) == QList<quint32>{glyph})
        return QStringLiteral(" ");
    if (font.glyphIndexesForString(text) == QList<quint32>{glyph})
        return text;
    return std::nullopt;
}

// Whether the font draws its glyphs as colour bitmaps (the colour emoji fonts).
bool hasColourBitmaps(const QRawFont &font)
{
    return !font.fontTable("CBLC").isEmpty() || !font.fontTable("sbix").isEmpty();
}

QImage pictureOf(const QRawFont &font, quint32 glyph)
{
    const QRectF bounds = font.boundingRect(glyph);
    if (bounds.isEmpty())
        return {};
    QImage picture(bounds.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QGlyphRun one;
    one.setRawFont(font);
    one.setGlyphIndexes({glyph});
    one.setPositions({QPointF()});
    QPainter painter(&picture);
    painter.drawGlyphRun(-bounds.topLeft(), one);
    return picture;
}

struct Cluster {
    QString text;
    QList<QGlyphRun> runs;
};

// The line's clusters in the order of its characters, each with the glyphs it was shaped into.
QList<Cluster> clustersOf(const QTextLayout &layout, const QTextLine &line)
{
    const QString &text = layout.text();
    QList<Cluster> clusters;
    const int end = line.textStart() + line.textLength();
    for (int i = line.textStart(); i < end; ++i) {
        QList<QGlyphRun> runs = line.glyphRuns(i, 1);
        if (!clusters.isEmpty() && !runs.isEmpty() && clusters.last().runs == runs)
            clusters.last().text += text[i];
        else
            clusters.append({QString(text[i]), std::move(runs)});
    }
    return clusters;
}

} // namespace

PdfGlyphPainter::PdfGlyphPainter(QPainter &painter)
    : painter_(painter)
{
}

void PdfGlyphPainter::startPage()
{
    glyphsPerPage_.append(0);
}

PdfGlyphPainter::Font PdfGlyphPainter::fontOf(const QRawFont &font)
{
    const auto known = fonts_.constFind(font);
    if (known != fonts_.cend())
        return *known;
    auto key = fontKeys_.constFind(font);
    if (key == fontKeys_.cend())
        key = fontKeys_.insert(font, quint64(fontKeys_.size()) << 32);
    return *fonts_.insert(font, {font, *key, hasColourBitmaps(font)});
}

PdfGlyphPainter::Font PdfGlyphPainter::textLayerFontOf(qreal pixelSize)
{
    const int size = qRound(pixelSize * 64);
    const auto known = textLayerFonts_.constFind(size);
    if (known != textLayerFonts_.cend())
        return *known;
    const QRawFont font = textLayerFont(size / 64.0);
    return *textLayerFonts_.insert(size, font.isValid() ? fontOf(font) : Font{font, 0, false});
}

// Whether the runs can be drawn as they are: every glyph's text is settled and none is a colour
// glyph.
bool PdfGlyphPainter::drawableAsRuns(const QList<QGlyphRun> &runs)
{
    for (const QGlyphRun &run : runs) {
        const Font font = fontOf(run.rawFont());
        if (font.colour)
            return false;
        for (const quint32 glyph : run.glyphIndexes()) {
            const auto it = glyphs_.constFind(font.key | glyph);
            if (it == glyphs_.cend() || it->provisional)
                return false;
        }
    }
    return true;
}

void PdfGlyphPainter::settle(const Font &font, quint32 glyph, const QString &text)
{
    const std::optional<QString> natural = naturalText(font.font, glyph, text);
    const quint64 key = font.key | glyph;
    const auto it = glyphs_.find(key);
    if (it != glyphs_.end()) {
        if (it->provisional && natural) {
            it->text = *natural;
            it->natural = true;
            it->provisional = false;
        }
        return;
    }
    Glyph entry;
    entry.text = natural.value_or(text);
    entry.natural = natural.has_value();
    // Loose jamo or a letter with its mark may be drawn with the glyph of the composed character:
    // should that character be drawn too, it is what the glyph reads back as.
    entry.provisional =
        !natural && naturalText(font.font, glyph, text.normalized(QString::NormalizationForm_C)).has_value();
    glyphs_.insert(key, std::move(entry));
}

void PdfGlyphPainter::drawRun(const QGlyphRun &run, QPointF origin)
{
    painter_.drawGlyphRun(origin, run);
    const quint64 font = fontOf(run.rawFont()).key;
    for (const quint32 index : run.glyphIndexes()) {
        Glyph &glyph = glyphs_[font | index];
        if (glyph.page < 0) {
            glyph.page = int(glyphsPerPage_.size() - 1);
            glyph.ordinal = glyphsPerPage_.last();
        }
        ++glyphsPerPage_.last();
    }
}

void PdfGlyphPainter::drawLine(const QTextLayout &layout, const QTextLine &line, QPointF origin)
{
    const QStringView text = QStringView(layout.text()).sliced(line.textStart(), line.textLength());
    // Without right-to-left text the runs follow the characters' order, which readers that take
    // the text in drawing order rely on.
    if (!holdsRightToLeft(text)) {
        const QList<QGlyphRun> runs = holdsBidiControl(text) ? runsBetweenControls(line, layout.text()) : line.glyphRuns();
        if (drawableAsRuns(runs)) {
            for (const QGlyphRun &run : runs)
                drawRun(run, origin);
            return;
        }
    }
    drawByCluster(layout, line, origin);
}

// Draws the line cluster by cluster in the order of its characters, and settles what each glyph
// stands for on the way. Right-to-left glyphs are drawn one by one: a reader that takes the text
// in drawing order and turns runs of right-to-left characters around (as if they were stored in
// the order they are seen) then finds nothing to turn.
void PdfGlyphPainter::drawByCluster(const QTextLayout &layout, const QTextLine &line, QPointF origin)
{
    pendingOrigin_ = origin;
    for (const Cluster &cluster : clustersOf(layout, line)) {
        if (onlyBidiControls(cluster.text))
            continue;
        qsizetype glyphCount = 0;
        for (const QGlyphRun &run : cluster.runs)
            glyphCount += run.glyphIndexes().size();
        const QStringList texts = glyphTexts(cluster.text, glyphCount);
        qsizetype next = 0;
        for (const QGlyphRun &run : cluster.runs) {
            const Font font = fontOf(run.rawFont());
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < indexes.size(); ++i) {
                if (font.colour)
                    drawColourGlyph(font, indexes[i], texts[next++], positions[i], run.isRightToLeft());
                else
                    addGlyph(font, indexes[i], texts[next++], positions[i], run.isRightToLeft());
            }
        }
    }
    flushGlyphs();
}

// A colour glyph is drawn as a picture of itself: the PDF engine would embed its font without
// outlines (a blank), and embedding a colour bitmap font leaves the application's own copy of it
// measuring its glyphs wrongly from then on. Its text goes into the text layer with the empty
// glyphs of the text layer font, one per character, spread over the glyph's width: one glyph
// for a whole sequence (an emoji family is seven characters) would be more text than some
// readers take from one glyph.
void PdfGlyphPainter::drawColourGlyph(const Font &font, quint32 glyph, const QString &text, QPointF position, bool alone)
{
    auto picture = pictures_.constFind(font.key | glyph);
    if (picture == pictures_.cend()) {
        picture = pictures_.insert(font.key | glyph, {pictureOf(font.font, glyph), font.font.boundingRect(glyph),
                                                      font.font.advancesForGlyphIndexes({glyph}).value(0).x()});
    }
    // One image for all of a glyph's places, so the file holds it once.
    if (!picture->image.isNull())
        painter_.drawImage(picture->area.translated(pendingOrigin_ + position), picture->image);

    const QStringList carried = characters(text);
    const qreal width = picture->advance;
    if (carried.isEmpty() || width <= 0)
        return;
    const Font carriers = textLayerFontOf(width / carried.size());
    if (!carriers.font.isValid())
        return;
    for (qsizetype i = 0; i < carried.size(); ++i) {
        auto carrier = textLayerGlyphs_.constFind(carried[i]);
        if (carrier == textLayerGlyphs_.cend()) {
            if (quint32(textLayerGlyphs_.size()) >= textLayerGlyphCount)
                return; // more different characters than the font has glyphs: the rest only drawn
            carrier = textLayerGlyphs_.insert(carried[i], quint32(textLayerGlyphs_.size()) + 1);
        }
        addGlyph(carriers, *carrier, carried[i], position + QPointF(width * i / carried.size(), 0), alone);
    }
}

void PdfGlyphPainter::addGlyph(const Font &font, quint32 glyph, const QString &text, QPointF position, bool alone)
{
    settle(font, glyph, text);
    if (font.font != pending_.rawFont()) {
        flushGlyphs();
        pending_.setRawFont(font.font);
    }
    pendingIndexes_.append(glyph);
    pendingPositions_.append(position);
    if (alone)
        flushGlyphs();
}

void PdfGlyphPainter::flushGlyphs()
{
    if (pendingIndexes_.isEmpty())
        return;
    pending_.setGlyphIndexes(pendingIndexes_);
    pending_.setPositions(pendingPositions_);
    drawRun(pending_, pendingOrigin_);
    pendingIndexes_.clear();
    pendingPositions_.clear();
}

PdfTextRecord PdfGlyphPainter::record() const
{
    PdfTextRecord record{glyphsPerPage_, {}};
    for (const Glyph &glyph : glyphs_) {
        if (glyph.page >= 0)
            record.firstUses.append({glyph.page, glyph.ordinal, glyph.text, glyph.natural});
    }
    std::sort(record.firstUses.begin(), record.firstUses.end(), [](const PdfGlyphUse &a, const PdfGlyphUse &b) {
        return a.page != b.page ? a.page < b.page : a.ordinal < b.ordinal;
    });
    return record;
}
