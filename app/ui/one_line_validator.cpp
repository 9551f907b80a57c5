#include "one_line_validator.h"

#include <algorithm>

namespace {

// The characters Unicode makes a mandatory line break (CR, LF, NEL, VT, FF and the line and
// paragraph separators): text layout breaks the line at each of them.
bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace

QString oneLineText(const QString &text, bool tabsAsSpaces)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (isLineBreak(c))
            continue;
        kept.append(tabsAsSpaces && c == u'\t' ? QChar(u' ') : c);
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
