#pragma once

#include <utility>

#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRawFont>
#include <QString>

class QPainter;
class QTextLayout;
class QTextLine;

// The first time a glyph of one font was drawn in the document, and the text it stands for. The
// glyph is the ordinal-th one drawn on its page (counted from 0, in drawing order).
struct PdfGlyphUse {
    int page;
    qsizetype ordinal;
    QString text;
    bool natural; // the font's own character for the glyph
};

// What the text layer of a drawn document has to say: how many glyphs each page drew, and the
// text of every glyph at its first drawing.
struct PdfTextRecord {
    QList<qsizetype> glyphsPerPage;
    QList<PdfGlyphUse> firstUses;
};

// Draws laid-out lines of text as shaped glyphs, as the screen shows them (joined Arabic, Hangul
// composed from loose jamo, marks on their letters, emoji in colour), and keeps for each glyph the
// text it stands for. The PDF engine writes a font's text map only from the characters that the
// font maps straight to a glyph, so every glyph that shaping chose otherwise (an alternate digit,
// a joined letter, a composed syllable, an emoji sequence, a character beyond U+FFFF) would read
// back as nothing; the record lets the finished file's maps be written from what was drawn.
class PdfGlyphPainter {
public:
    explicit PdfGlyphPainter(QPainter &painter);

    void startPage(); // before the first page too
    // Draws the line with the painter's pen, its layout's origin at origin.
    void drawLine(const QTextLayout &layout, const QTextLine &line, QPointF origin);
    PdfTextRecord record() const;

private:
    struct Glyph {
        QString text;
        bool natural = false;
        // Drawn for other text first, but the font's own glyph for a character that may come later.
        bool provisional = false;
        int page = -1;
        qsizetype ordinal = 0;
    };
    // A colour glyph, drawn as a picture of itself. Measured once: each measuring decodes the
    // glyph's bitmap anew.
    struct Picture {
        QImage image;
        QRectF area; // where it goes, from the glyph's origin
        qreal advance;
    };
    // A font glyphs are drawn with, and how its glyphs are told apart from other fonts'.
    struct Font {
        QRawFont font;
        quint64 key; // to be combined with a glyph index
        bool colour; // draws its glyphs as colour bitmaps
    };

    Font fontOf(const QRawFont &font);
    Font textLayerFontOf(qreal pixelSize);
    bool drawableAsRuns(const QList<QGlyphRun> &runs);
    void settle(const Font &font, quint32 glyph, const QString &text);
    void drawRun(const QGlyphRun &run, QPointF origin);
    void drawByCluster(const QTextLayout &layout, const QTextLine &line, QPointF origin);
    void drawColourGlyph(const Font &font, quint32 glyph, const QString &text, QPointF position, bool alone);
    void addGlyph(const Font &font, quint32 glyph, const QString &text, QPointF position, bool alone);
    void flushGlyphs();

    QPainter &painter_;
    QHash<QRawFont, Font> fonts_;
    QHash<QRawFont, quint64> fontKeys_;
    QHash<int, Font> textLayerFonts_; // by size in 1/64 pixels
    QHash<QString, quint32> textLayerGlyphs_; // by the character each carries
    QHash<quint64, Glyph> glyphs_;
    QHash<quint64, Picture> pictures_;
    QList<qsizetype> glyphsPerPage_;
    // Glyphs gathered by drawByCluster, to be drawn as one run at the line's origin.
    QGlyphRun pending_;
    QList<quint32> pendingIndexes_;
    QList<QPointF> pendingPositions_;
    QPointF pendingOrigin_;
};
