#include "pdf_glyph_text.h"

namespace {

// The length in UTF-16 units of the character at i: 2 for a surrogate pair.
qsizetype characterLength(QStringView text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

QList<QStringView> codePoints(QStringView text)
{
    QList<QStringView> points;
    for (qsizetype i = 0; i < text.size(); i += points.last().size())
        points.append(text.sliced(i, characterLength(text, i)));
    return points;
}

} // namespace

QStringList glyphTexts(QStringView cluster, qsizetype glyphCount)
{
    QStringList texts(glyphCount);
    if (glyphCount == 0)
        return texts;
    const QList<QStringView> points = codePoints(cluster);
    qsizetype point = 0;
    for (qsizetype glyph = 0; glyph < glyphCount && point < points.size(); ++glyph, ++point)
        texts[glyph] = points[point].toString();
    // More characters than glyphs: the last glyph stands for all that are left.
    const qsizetype last = glyphCount - 1;
    for (; point < points.size(); ++point)
        texts[last] += points[point];
    return texts;
}

QStringList characters(QStringView text)
{
    QStringList all;
    for (const QStringView point : codePoints(text))
        all.append(point.toString());
    return all;
}

bool isBidiControl(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool holdsBidiControl(QStringView text)
{
    // Every one of them is in the Basic Multilingual Plane, so UTF-16 units are enough.
    for (const QChar c : text) {
        if (isBidiControl(c.unicode()))
            return true;
    }
    return false;
}

bool onlyBidiControls(QStringView text)
{
    for (const QChar c : text) {
        if (!isBidiControl(c.unicode()))
            return false;
    }
    return !text.isEmpty();
}

bool holdsRightToLeft(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); i += characterLength(text, i)) {
        const char32_t c = characterLength(text, i) == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            break;
        }
    }
    return false;
}
