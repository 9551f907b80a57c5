#include "reading_order.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QTextLayout>

#include <optional>

namespace {

bool isDirectionControl(QChar c)
{
    switch (c.direction()) {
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
        return false;
    }
}

// Where the glyphs of the character at `index` start on the line: none for a character that
// draws nothing.
std::optional<qreal> drawnAt(const QTextLine &line, int index)
{
    std::optional<qreal> left;
    for (const QGlyphRun &run : line.glyphRuns(index, 1)) {
        for (const QPointF &position : run.positions())
            left = left ? std::min(*left, position.x()) : position.x();
    }
    return left;
}

// The faults of one paragraph that starts at `offset` of the whole text.
QString paragraphFault(const QString &paragraph, qsizetype offset, qsizetype nameStart, qsizetype nameEnd)
{
    QTextLayout layout(paragraph, QFont());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(1e6);
    layout.endLayout();

    for (int l = 0; l < layout.lineCount(); ++l) {
        const QTextLine line = layout.lineAt(l);
        std::optional<qreal> nameLeft, nameRight;
        QList<std::pair<qsizetype, qreal>> own; // index in the whole text, drawn at
        for (int i = line.textStart(); i < line.textStart() + line.textLength(); ++i) {
            const std::optional<qreal> x = drawnAt(line, i);
            const qsizetype at = offset + i;
            if (!x || isDirectionControl(paragraph.at(i)))
                continue;
            if (at >= nameStart && at < nameEnd) {
                nameLeft = nameLeft ? std::min(*nameLeft, *x) : *x;
                nameRight = nameRight ? std::max(*nameRight, *x) : *x;
            } else {
                own.append({at, *x});
            }
        }
        for (qsizetype k = 1; k < own.size(); ++k) {
            if (own[k].second <= own[k - 1].second)
                return QStringLiteral("line %1: our \"%2\" is drawn left of our \"%3\" before it")
                    .arg(l)
                    .arg(paragraph.at(own[k].first - offset))
                    .arg(paragraph.at(own[k - 1].first - offset));
        }
        if (!nameLeft)
            continue;
        for (const auto &[at, x] : own) {
            if (at < nameStart && x >= *nameLeft)
                return QStringLiteral("line %1: our \"%2\" before the name is drawn inside or after it")
                    .arg(l)
                    .arg(paragraph.at(at - offset));
            if (at >= nameEnd && x <= *nameRight)
                return QStringLiteral("line %1: our \"%2\" after the name is drawn inside or before it")
                    .arg(l)
                    .arg(paragraph.at(at - offset));
        }
    }
    return {};
}

} // namespace

QString readingOrderFault(const QString &text, const QString &name, Paragraphs paragraphs)
{
    // The name is looked up with the direction controls of both left out: placing it may add
    // some around it, or drop one of its own.
    QString visibleText;
    QList<qsizetype> fromVisible;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isDirectionControl(text.at(i))) {
            visibleText += text.at(i);
            fromVisible.append(i);
        }
    }
    QString visibleName = name;
    visibleName.removeIf(isDirectionControl);
    const qsizetype found = visibleText.indexOf(visibleName);
    if (visibleName.isEmpty() || found < 0)
        return QStringLiteral("the name is not in the text");
    const qsizetype nameStart = fromVisible[found];
    const qsizetype nameEnd = fromVisible[found + visibleName.size() - 1] + 1;
    if (paragraphs == Paragraphs::whole) {
        QString laidOut = text;
        laidOut.replace(u'\n', QChar::LineSeparator);
        return paragraphFault(laidOut, 0, nameStart, nameEnd);
    }
    qsizetype offset = 0;
    for (const QString &paragraph : text.split(u'\n')) {
        const QString fault = paragraphFault(paragraph, offset, nameStart, nameEnd);
        if (!fault.isEmpty())
            return fault;
        offset += paragraph.size() + 1;
    }
    return {};
}
