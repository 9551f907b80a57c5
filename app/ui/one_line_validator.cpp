#include "one_line_validator.h"

#include <algorithm>

namespace {

// Control characters (C0, DEL and C1: the tab, CR, LF, VT, FF and NEL among them) and the line
// and paragraph separators. Text layout breaks the line at some and draws nothing for the others.
bool isDropped(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

QString oneLineText(const QString &text, bool tabsAsSpaces)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (tabsAsSpaces && c == u'\t')
            kept.append(QChar(u' '));
        else if (!isDropped(c))
            kept.append(c);
    }
    return kept;
}

void OneLineValidator::setTabsAsSpaces(bool tabsAsSpaces)
{
    if (tabsAsSpaces_ == tabsAsSpaces)
        return;
    tabsAsSpaces_ = tabsAsSpaces;
    emit tabsAsSpacesChanged();
    emit changed();
}

QValidator::State OneLineValidator::validate(QString &input, int &position) const
{
    // The cursor stays after the same character: only what is dropped before it moves it.
    const qsizetype cursor = std::clamp<qsizetype>(position, 0, input.size());
    const QString before = oneLineText(input.left(cursor), tabsAsSpaces_);
    input = before + oneLineText(input.mid(cursor), tabsAsSpaces_);
    position = int(before.size());
    return Acceptable;
}
