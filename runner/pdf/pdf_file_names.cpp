#include "pdf_file_names.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>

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
    const qsizetype limit = fileNameByteLimit(folder);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot); // with its dot

    // stem + suffix + extension, the stem shortened when the whole would not fit: retrying an
    // export could never make a name fit, so the save keeps as much of it as the system takes.
    const auto candidate = [&](const QString &suffix) {
        const QString ending = suffix + extension;
        QString fitted = stem;
        if (stem.toUtf8().size() + ending.toUtf8().size() > limit) {
            fitted = leadingUtf8Bytes(stem, limit - ending.toUtf8().size());
            while (!fitted.isEmpty() && fitted.back().isSpace())
                fitted.chop(1);
            if (fitted.isEmpty())
                fitted = stem; // no room at all: the write reports the system's reason
        }
        return dir.filePath(fitted + ending);
    };
    const auto isFree = [&reserved](const QString &path) {
        const QFileInfo entry(path);
        // exists() follows links; a dangling link still occupies the name.
        return !reserved.contains(path) && !entry.exists() && !entry.isSymLink();
    };
    const QString first = candidate(QString());
    if (isFree(first))
        return first;
    for (qint64 n = 2;; ++n) {
        const QString numbered = candidate(QLatin1Char(' ') + QString::number(n));
        if (isFree(numbered))
            return numbered;
    }
}

qsizetype fileNameByteLimit(const QString &folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? qsizetype(limit) : 255;
}

QString leadingUtf8Bytes(const QString &text, qsizetype maxBytes)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    for (qsizetype next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
        bytes += QStringView(text).sliced(kept, next - kept).toUtf8().size();
        if (bytes > maxBytes)
            break;
        kept = next;
    }
    return text.left(kept);
}
