#include "pdf_file_names.h"

#include <QDir>
#include <QFileInfo>

QString sanitizePdfFileName(const QString &proposedName)
{
    QString name = proposedName.trimmed().isEmpty() ? QStringLiteral("CORVANTA AI") : proposedName;
    for (QChar &c : name) {
        switch (c.unicode()) {
        case '/': case '\\': case '?': case '%': case '*': case '|': case '"': case '<': case '>': case ':':
        case '\0': // the system would end the name there and write to a shorter, perhaps existing, one
            c = QLatin1Char('_');
            break;
        default:
            break;
        }
    }
    name = name.trimmed();
    if (!name.toLower().endsWith(QLatin1String(".pdf")))
        name += QLatin1String(".pdf");
    return name;
}

QString uniquePdfUrl(const QString &folder, const QString &name, const QSet<QString> &reserved)
{
    const QDir dir(folder);
    const auto isFree = [&reserved](const QString &path) {
        const QFileInfo entry(path);
        // exists() follows links; a dangling link still occupies the name.
        return !reserved.contains(path) && !entry.exists() && !entry.isSymLink();
    };
    const QString first = dir.filePath(name);
    if (isFree(first))
        return first;

    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot); // with its dot
    for (qint64 n = 2;; ++n) {
        const QString candidate = dir.filePath(stem + QLatin1Char(' ') + QString::number(n) + extension);
        if (isFree(candidate))
            return candidate;
    }
}
