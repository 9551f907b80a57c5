#include "shown_failure_text.h"

QString shownFailureText(const std::exception &error)
{
    QString text = QString::fromUtf8(error.what());
    const qsizetype prefix = text.indexOf(QStringLiteral("Exception: "));
    if (prefix >= 0)
        text.remove(prefix, 11);
    return text;
}
