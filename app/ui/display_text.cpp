#include "display_text.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <utility>

namespace display_text {

QString cut(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    // Boundaries are looked for in the start alone (the rest may be megabytes): whether the
    // limit is one depends on what comes before it and on the one character after it.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.constData(),
                                  std::min(text.size(), limit + 2));
    graphemes.setPosition(limit);
    qsizetype end = graphemes.isAtBoundary() ? limit : graphemes.toPreviousBoundary();
    if (end <= 0) {
        // One cluster longer than the limit (a letter under thousands of marks): cut it between
        // two code points.
        end = limit;
        if (text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
            --end;
    }
    return text.first(end) + QChar(0x2026);
}

namespace {

constexpr QChar firstStrongIsolate(0x2068);
constexpr QChar popDirectionalIsolate(0x2069);

// The code point that starts at `i` and how many UTF-16 units it takes (a lone surrogate is
// one code point of its own).
std::pair<char32_t, qsizetype> codePointAt(const QString &text, qsizetype i)
{
    const QChar unit = text.at(i);
    if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(unit, text.at(i + 1)), 2};
    return {unit.unicode(), 1};
}

// Whether the text holds what can change the order of what stands beside it: a strong
// right-to-left letter, an Arabic digit, or an explicit direction control.
bool movesSurroundings(const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        const auto [codePoint, units] = codePointAt(text, i);
        switch (QChar::direction(codePoint)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            i += units;
        }
    }
    return false;
}

} // namespace

QString isolate(const QString &text)
{
    if (!movesSurroundings(text))
        return text;
    QString out;
    out.reserve(text.size() + 4);
    qsizetype open = 0;     // isolates the text has opened and not closed
    bool lineStart = true;  // ours opens before the line's first character
    for (qsizetype i = 0; i < text.size();) {
        const auto [codePoint, units] = codePointAt(text, i);
        const QStringView character = QStringView(text).sliced(i, units);
        i += units;
        const QChar::Direction direction = QChar::direction(codePoint);
        if (direction == QChar::DirB) {
            if (!lineStart)
                out += QString(open + 1, popDirectionalIsolate);
            open = 0;
            lineStart = true;
            out += character;
            continue;
        }
        if (direction == QChar::DirPDI && open == 0)
            continue;
        if (lineStart) {
            out += firstStrongIsolate;
            lineStart = false;
        }
        if (direction == QChar::DirLRI || direction == QChar::DirRLI || direction == QChar::DirFSI)
            ++open;
        else if (direction == QChar::DirPDI)
            --open;
        out += character;
    }
    if (!lineStart)
        out += QString(open + 1, popDirectionalIsolate);
    return out;
}

} // namespace display_text
