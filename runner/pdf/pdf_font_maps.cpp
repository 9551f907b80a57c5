#include "pdf_font_maps.h"

#include <algorithm>

#include <QMap>

#include "log_categories.h"
#include "pdf_object_file.h"

namespace {

using pdf_dictionary::arrayOf;
using pdf_dictionary::nameOf;
using pdf_dictionary::referenceOf;
using pdf_dictionary::references;

struct GlyphText {
    QString text;
    bool natural = false;
};
// By font object, by glyph number in that font.
using FontTexts = QHash<int, QMap<quint16, GlyphText>>;

QList<int> pageObjects(const PdfObjectFile &file)
{
    const std::optional<int> catalogue = file.root();
    if (!catalogue)
        return {};
    const std::optional<int> pages = referenceOf(file.body(*catalogue), "/Pages");
    if (!pages)
        return {};
    return references(arrayOf(file.body(*pages), "/Kids"));
}

// One glyph shown by a page's content: which font object, which glyph number in it.
struct Shown {
    int font;
    quint16 glyph;
};

// The glyphs a page's content shows, in order, read from the text operators as Qt writes them
// ("/F12 115 Tf ..." chooses font object 12, "x y Td <0003> Tj" shows glyph 3). The second showing
// of synthesized bold glyphs sits in a marked-content span and is not counted: it is not drawn
// by the painter's record either.
std::optional<QList<Shown>> shownGlyphs(QByteArrayView content)
{
    QList<Shown> shown;
    int font = -1;
    int spans = 0;
    for (qsizetype start = 0; start < content.size();) {
        qsizetype end = content.indexOf('\n', start);
        if (end < 0)
            end = content.size();
        const QByteArrayView line = content.sliced(start, end - start);
        start = end + 1;
        if (line.startsWith("/F") && line.contains(" Tf")) {
            bool ok = false;
            font = line.first(line.indexOf(' ')).sliced(2).toInt(&ok);
            if (!ok)
                return std::nullopt;
        } else if (line.endsWith("> Tj")) {
            const qsizetype open = line.lastIndexOf('<');
            if (open < 0 || font < 0)
                return std::nullopt;
            bool ok = false;
            const uint glyph = line.sliced(open + 1, line.size() - 4 - open - 1).toUInt(&ok, 16);
            if (!ok || glyph > 0xFFFF)
                return std::nullopt;
            if (spans == 0)
                shown.append({font, quint16(glyph)});
        } else if (line.endsWith("BDC")) {
            ++spans;
        } else if (line == "EMC") {
            spans = qMax(0, spans - 1);
        }
    }
    return shown;
}

// Matches the record's first uses with the glyphs the pages show; nullopt when a page shows other
// glyphs than the painter counted.
std::optional<FontTexts> matchFirstUses(const PdfObjectFile &file, const PdfTextRecord &record)
{
    const QList<int> pages = pageObjects(file);
    if (pages.size() != record.glyphsPerPage.size())
        return std::nullopt;
    FontTexts texts;
    qsizetype use = 0;
    while (use < record.firstUses.size()) {
        const int page = record.firstUses[use].page;
        const std::optional<int> contents = referenceOf(file.body(pages.value(page)), "/Contents");
        const std::optional<QByteArray> content = contents ? file.stream(*contents) : std::nullopt;
        const std::optional<QList<Shown>> shown = content ? shownGlyphs(*content) : std::nullopt;
        if (!shown || shown->size() != record.glyphsPerPage[page])
            return std::nullopt;
        for (; use < record.firstUses.size() && record.firstUses[use].page == page; ++use) {
            const PdfGlyphUse &first = record.firstUses[use];
            const Shown glyph = shown->at(first.ordinal);
            GlyphText &known = texts[glyph.font][glyph.glyph];
            // One glyph of a typeface drawn at several sizes: the font's own character wins, else
            // the first text drawn.
            if (known.text.isNull() || (first.natural && !known.natural))
                known = {first.text, first.natural};
        }
    }
    return texts;
}

QByteArray utf16Hex(const QString &text)
{
    // Poppler reads an entry only when it fits its 255-byte tokens (63 UTF-16 units): a longer
    // cluster (a letter under dozens of marks) keeps its first characters whole.
    constexpr qsizetype mostUnits = 63;
    QString kept = text.left(mostUnits);
    if (kept.size() == mostUnits && kept.back().isHighSurrogate())
        kept.chop(1);
    QByteArray hex;
    for (const QChar c : kept)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

QByteArray toUnicodeStream(const QMap<quint16, GlyphText> &texts)
{
    QByteArray map = "/CIDInit /ProcSet findresource begin\n"
                     "12 dict begin\n"
                     "begincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n"
                     "/CMapType 2 def\n"
                     "1 begincodespacerange\n"
                     "<0000> <FFFF>\n"
                     "endcodespacerange\n";
    QList<QByteArray> entries;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        // The missing glyph, and a glyph that a character was drawn with besides the one that
        // stands for it, stand for nothing: a map entry needs at least one character.
        if (it.key() != 0 && !it->text.isEmpty())
            entries.append('<' + QByteArray::number(it.key(), 16).rightJustified(4, '0').toUpper() + "> <" +
                           utf16Hex(it->text) + ">\n");
    }
    for (qsizetype i = 0; i < entries.size(); i += 100) { // at most 100 to a section
        const QList<QByteArray> section = entries.mid(i, 100);
        map += QByteArray::number(section.size()) + " beginbfchar\n";
        for (const QByteArray &entry : section)
            map += entry;
        map += "endbfchar\n";
    }
    map += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return "<< /Length " + QByteArray::number(map.size()) + " >>\nstream\n" + map + "\nendstream\n";
}

bool hasSubsetTag(QByteArrayView name)
{
    if (name.size() < 8 || name[6] != '+')
        return false;
    return std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
}

// A tag of six capitals that no other font of the file has: made from the font's object number.
QByteArray subsetTag(int fontObject)
{
    QByteArray tag(6, 'A');
    for (int i = 5; i >= 0 && fontObject > 0; --i, fontObject /= 26)
        tag[i] = char('A' + fontObject % 26);
    return tag;
}

QByteArray withName(QByteArrayView dictionary, QByteArrayView key, QByteArrayView name, const QByteArray &tagged)
{
    QByteArray text = dictionary.toByteArray();
    const QByteArray entry = key.toByteArray() + " /" + name.toByteArray();
    const qsizetype at = text.indexOf(entry);
    if (at >= 0)
        text.replace(at, entry.size(), key.toByteArray() + " /" + tagged);
    return text;
}

// The Type 0 fonts and the objects that name them, with their names tagged and (when the record
// matched) their text maps rewritten.
void mendFont(const PdfObjectFile &file, int font, const FontTexts *texts, QHash<int, QByteArray> &bodies)
{
    const QByteArrayView type0 = file.body(font);
    const QList<int> descendants = references(arrayOf(type0, "/DescendantFonts"));
    const int cidFont = descendants.value(0);
    const std::optional<int> descriptor = referenceOf(file.body(cidFont), "/FontDescriptor");
    const QByteArrayView baseName = nameOf(type0, "/BaseFont");
    if (descendants.size() != 1 || !descriptor || baseName.isEmpty())
        return;
    QByteArray cidBody = file.body(cidFont).toByteArray();
    if (!hasSubsetTag(baseName)) {
        const QByteArrayView fontName = nameOf(file.body(*descriptor), "/FontName");
        const QByteArray tagged =
            (hasSubsetTag(fontName) ? fontName.first(7).toByteArray() : subsetTag(font) + '+') + baseName.toByteArray();
        bodies.insert(font, withName(type0, "/BaseFont", baseName, tagged));
        cidBody = withName(cidBody, "/BaseFont", nameOf(cidBody, "/BaseFont"), tagged);
        if (!hasSubsetTag(fontName))
            bodies.insert(*descriptor, withName(file.body(*descriptor), "/FontName", fontName, tagged));
    }
    const std::optional<int> toUnicode = referenceOf(type0, "/ToUnicode");
    if (texts && toUnicode && texts->contains(font))
        bodies.insert(*toUnicode, toUnicodeStream(texts->value(font)));
    if (cidBody != file.body(cidFont))
        bodies.insert(cidFont, cidBody);
}

} // namespace

std::optional<QByteArray> mendFonts(const QByteArray &pdf, const PdfTextRecord &record)
{
    const std::optional<PdfObjectFile> file = PdfObjectFile::read(pdf);
    if (!file) {
        qCWarning(lcHostPdf) << "the written document is not laid out as expected; its fonts are left as written";
        return std::nullopt;
    }
    const std::optional<FontTexts> texts = matchFirstUses(*file, record);
    if (!texts)
        qCWarning(lcHostPdf) << "the pages show other glyphs than were drawn; the fonts' text maps are left as written";
    QHash<int, QByteArray> bodies;
    for (const int object : file->objects()) {
        if (file->body(object).startsWith("<< /Type /Font\n/Subtype /Type0\n"))
            mendFont(*file, object, texts ? &*texts : nullptr, bodies);
    }
    return file->rewritten(bodies);
}
