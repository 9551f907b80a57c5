#include "shown_failure_text.h"

QString shownFailureText(const std::exception &error)
{
    QString text = QString::fromUtf8(error.what());
    const qsizetype prefix = text.indexOf(QStringLiteral("Exception: "));
    if (prefix >= 0)
        text.remove(prefix, 11);
    return text;
}

QString handedLinkText(const QString &text)
{
    QString line = text.simplified();
    if (line.size() <= maxHandedLinkTextLength)
        return line;
    qsizetype kept = maxHandedLinkTextLength;
    if (line.at(kept - 1).isHighSurrogate())
        --kept;
    return line.left(kept) + QChar(0x2026);
}
