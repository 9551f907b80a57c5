#include "pdf_space_mapping.h"

#include <algorithm>
#include <utility>

#include <QByteArrayView>
#include <QList>

namespace {

// The decimal number at pos (moved past it), or -1 when there is none.
qsizetype readNumber(QByteArrayView text, qsizetype &pos)
{
    qsizetype value = -1;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = (value < 0 ? 0 : value * 10) + (text[pos] - '0');
        ++pos;
    }
    return value;
}

bool skip(QByteArrayView text, qsizetype &pos, QByteArrayView expected)
{
    if (!text.sliced(pos).startsWith(expected))
        return false;
    pos += expected.size();
    return true;
}

// Where the objects in use start, from the file's one cross-reference table (Qt writes a single
// table of 20-byte entries, and only the first entry is free).
QList<qsizetype> objectOffsets(QByteArrayView pdf)
{
    qsizetype pos = pdf.lastIndexOf(QByteArrayView("startxref\n"));
    if (pos < 0)
        return {};
    pos += 10;
    qsizetype table = readNumber(pdf, pos);
    if (table < 0 || table >= pdf.size() || !skip(pdf, table, "xref\n0 "))
        return {};
    const qsizetype count = readNumber(pdf, table);
    if (count < 0 || !skip(pdf, table, "\n") || table + count * 20 > pdf.size())
        return {};
    QList<qsizetype> offsets;
    for (qsizetype entry = 1; entry < count; ++entry) {
        qsizetype at = table + entry * 20;
        const qsizetype offset = readNumber(pdf, at);
        if (offset >= 0 && offset < pdf.size() && pdf.sliced(at).startsWith(QByteArrayView(" 00000 n")))
            offsets.append(offset);
    }
    return offsets;
}

// The stream of the object at offset when it is a ToUnicode map as Qt writes them (uncompressed,
// its length given directly), as start and length; length -1 otherwise.
std::pair<qsizetype, qsizetype> toUnicodeStream(QByteArrayView pdf, qsizetype offset)
{
    qsizetype pos = offset;
    if (readNumber(pdf, pos) < 0 || !skip(pdf, pos, " 0 obj\n<< /Length "))
        return {0, -1};
    const qsizetype length = readNumber(pdf, pos);
    if (length < 0 || !skip(pdf, pos, " >>\nstream\n") || pos + length > pdf.size() ||
        !pdf.sliced(pos, length).startsWith(QByteArrayView("/CIDInit /ProcSet findresource begin\n")))
        return {0, -1};
    return {pos, length};
}

bool isWhiteSpaceControl(QByteArrayView hex)
{
    bool ok = false;
    const uint code = hex.toByteArray().toUInt(&ok, 16);
    return ok && code >= 0x09 && code <= 0x0d;
}

// Changes the destinations in one "<first> <last> <destination>" or "<first> <last> [<d> <d> ...]"
// line of a bfrange section. A range that counts up from its destination is left alone: no run
// of glyphs maps onto the control characters.
void mapLine(char *line, qsizetype size)
{
    static constexpr qsizetype destination = 14; // after "<XXXX> <XXXX> "
    if (size <= destination + 5 || line[0] != '<' || line[7] != '<')
        return;
    const QByteArrayView first(line + 1, 4);
    const QByteArrayView last(line + 8, 4);
    const auto mapToken = [&](qsizetype at) {
        if (at + 5 < size && line[at] == '<' && line[at + 5] == '>' &&
            isWhiteSpaceControl(QByteArrayView(line + at + 1, 4)))
            std::copy_n("0020", 4, line + at + 1);
    };
    if (line[destination] == '[') {
        for (qsizetype at = destination + 1; at < size; ++at) {
            if (line[at] == '<')
                mapToken(at);
        }
    } else if (first == last) {
        mapToken(destination);
    }
}

void mapCMap(char *text, qsizetype size)
{
    bool inRanges = false;
    for (qsizetype start = 0; start < size;) {
        qsizetype end = start;
        while (end < size && text[end] != '\n')
            ++end;
        const QByteArrayView line(text + start, end - start);
        if (line.endsWith(QByteArrayView("beginbfrange")))
            inRanges = true;
        else if (line == QByteArrayView("endbfrange"))
            inRanges = false;
        else if (inRanges)
            mapLine(text + start, end - start);
        start = end + 1;
    }
}

} // namespace

void mapSpaceGlyphsToSpace(QByteArray &pdf)
{
    for (const qsizetype offset : objectOffsets(pdf)) {
        const auto [start, length] = toUnicodeStream(pdf, offset);
        if (length > 0)
            mapCMap(pdf.data() + start, length);
    }
}
