#include "pdf_text_maps.h"

#include <QFile>
#include <QRegularExpression>

namespace {

QString fromUtf16Hex(const QString &hex)
{
    QString text;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        text += QChar(char16_t(hex.mid(i, 4).toUShort(nullptr, 16)));
    return text;
}

// The entries between each "begin<kind>" and "end<kind>" of the file.
QStringList sections(const QString &file, const QString &kind)
{
    QStringList found;
    const QString begin = QStringLiteral("begin") + kind + QLatin1Char('\n');
    for (qsizetype at = file.indexOf(begin); at >= 0; at = file.indexOf(begin, at + 1))
        found.append(file.mid(at, file.indexOf(QStringLiteral("end") + kind, at) - at));
    return found;
}

} // namespace

QStringList toUnicodeTexts(const QString &pdf)
{
    QFile input(pdf);
    if (!input.open(QIODevice::ReadOnly))
        return {};
    const QString file = QString::fromLatin1(input.readAll());
    QStringList texts;
    const QRegularExpression single(QStringLiteral("^<([0-9A-F]{4})> <([0-9A-F]*)>$"),
                                    QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    for (const QString &entries : sections(file, QStringLiteral("bfchar"))) {
        for (const QRegularExpressionMatch &match : single.globalMatch(entries)) {
            if (match.captured(1).toUInt(nullptr, 16) != 0)
                texts.append(fromUtf16Hex(match.captured(2)));
        }
    }
    const QRegularExpression range(QStringLiteral("^<([0-9A-F]{4})> <([0-9A-F]{4})> (<[0-9A-F]{4}>|\\[[^\\]]*\\])$"),
                                   QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression code(QStringLiteral("<([0-9A-F]{4})>"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &entries : sections(file, QStringLiteral("bfrange"))) {
        for (const QRegularExpressionMatch &match : range.globalMatch(entries)) {
            const uint first = match.captured(1).toUInt(nullptr, 16);
            const uint last = match.captured(2).toUInt(nullptr, 16);
            QStringList codes;
            if (match.captured(3).startsWith('[')) {
                for (const QRegularExpressionMatch &element : code.globalMatch(match.captured(3)))
                    codes.append(fromUtf16Hex(element.captured(1)));
            } else {
                for (uint glyph = first; glyph <= last; ++glyph)
                    codes.append(QChar(char16_t(match.captured(3).mid(1, 4).toUInt(nullptr, 16) + glyph - first)));
            }
            if (first == 0)
                codes.removeFirst();
            texts.append(codes);
        }
    }
    return texts;
}
