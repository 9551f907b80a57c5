#include "pdf_text_layer_font.h"

#include <QFontDatabase>
#include <QMap>
#include <QtEndian>

#include "log_categories.h"

namespace {

const QString familyName = QStringLiteral("CORVANTA PDF Text");

// Big-endian fields of a TrueType table, in order.
class Table {
public:
    Table &u16(quint16 value)
    {
        bytes_.append(char(value >> 8)).append(char(value));
        return *this;
    }
    Table &i16(qint16 value) { return u16(quint16(value)); }
    Table &u32(quint32 value) { return u16(quint16(value >> 16)).u16(quint16(value)); }
    Table &zeros(qsizetype count)
    {
        bytes_.append(count, '\0');
        return *this;
    }
    Table &text(QByteArrayView value)
    {
        bytes_.append(value);
        return *this;
    }
    QByteArray bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

QByteArray nameTable()
{
    const QList<std::pair<quint16, QString>> names{
        {1, familyName}, {2, QStringLiteral("Regular")}, {4, familyName}, {6, QStringLiteral("CorvantaPdfText")}};
    Table records;
    QByteArray strings;
    for (const auto &[id, name] : names) {
        QByteArray utf16;
        for (const QChar c : name)
            utf16.append(char(c.unicode() >> 8)).append(char(c.unicode()));
        records.u16(3).u16(1).u16(0x409).u16(id).u16(quint16(utf16.size())).u16(quint16(strings.size()));
        strings += utf16;
    }
    return Table().u16(0).u16(quint16(names.size())).u16(quint16(6 + 12 * names.size())).text(records.bytes()).text(strings).bytes();
}

// The smallest TrueType font that FreeType, fontconfig and the PDF engine take: no character maps
// to a glyph, so no text ever falls back to it.
QByteArray fontFile()
{
    constexpr quint16 glyphs = textLayerGlyphCount + 1; // and the missing glyph 0
    QMap<QByteArray, QByteArray> tables;
    tables["head"] = Table().u32(0x10000).u32(0x10000).u32(0).u32(0x5F0F3CF5).u16(0x000B).u16(1000)
                         .zeros(16).i16(0).i16(-200).i16(1000).i16(800).u16(0).u16(8).i16(2).i16(0).i16(0).bytes();
    tables["hhea"] = Table().u32(0x10000).i16(800).i16(-200).i16(0).u16(1000).i16(0).i16(0).i16(0).i16(1).i16(0)
                         .i16(0).zeros(8).i16(0).u16(1).bytes();
    tables["maxp"] = Table().u32(0x10000).u16(glyphs).zeros(8).u16(2).zeros(16).bytes();
    tables["OS/2"] = Table().u16(1).i16(1000).u16(400).u16(5).u16(0).zeros(20).i16(0).zeros(10).zeros(16)
                         .text("CRVT").u16(0x40).u16(0xFFFF).u16(0xFFFF).i16(800).i16(-200).i16(0).u16(800).u16(200)
                         .u32(1).u32(0).bytes();
    tables["hmtx"] = Table().u16(1000).i16(0).zeros(2 * (glyphs - 1)).bytes();
    tables["loca"] = Table().zeros(2 * (glyphs + 1)).bytes();
    tables["glyf"] = QByteArray();
    tables["cmap"] = Table().u16(0).u16(1).u16(3).u16(1).u32(12)
                         .u16(4).u16(24).u16(0).u16(2).u16(2).u16(0).u16(0).u16(0xFFFF).u16(0).u16(0xFFFF).u16(1).u16(0)
                         .bytes();
    tables["name"] = nameTable();
    tables["post"] = Table().u32(0x30000).u32(0).i16(-100).i16(50).u32(1).zeros(16).bytes();

    const quint16 count = quint16(tables.size());
    quint16 searchRange = 16;
    quint16 entrySelector = 0;
    while (searchRange * 2 <= count * 16) {
        searchRange *= 2;
        ++entrySelector;
    }
    Table directory;
    directory.u32(0x10000).u16(count).u16(searchRange).u16(entrySelector).u16(quint16(count * 16 - searchRange));
    QByteArray body;
    const quint32 start = 12 + 16 * count;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        QByteArray padded = *it;
        padded.append((4 - padded.size() % 4) % 4, '\0');
        quint32 checksum = 0;
        for (qsizetype i = 0; i < padded.size(); i += 4)
            checksum += qFromBigEndian<quint32>(padded.constData() + i);
        directory.text(it.key()).u32(checksum).u32(start + quint32(body.size())).u32(quint32(it->size()));
        body += padded;
    }
    return directory.bytes() + body;
}

} // namespace

QRawFont textLayerFont(qreal pixelSize)
{
    static const bool registered = [] {
        if (QFontDatabase::addApplicationFontFromData(fontFile()) >= 0)
            return true;
        qCWarning(lcHostPdf) << "the font that carries the text of colour emoji could not be registered";
        return false;
    }();
    if (!registered)
        return {};
    QFont font(familyName);
    font.setPixelSize(100);
    font.setStyleStrategy(QFont::NoFontMerging);
    QRawFont raw = QRawFont::fromFont(font);
    if (raw.familyName() != familyName)
        return {};
    raw.setPixelSize(pixelSize);
    return raw;
}
