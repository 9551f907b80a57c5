#include "display_text.h"

#include <QTextBoundaryFinder>

#include <algorithm>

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

} // namespace display_text
