#include "mutool.h"

#include <QFile>
#include <QTemporaryDir>

#include "poppler.h"

namespace mutool {

QStringList pageTexts(const QString &pdf)
{
    QTemporaryDir scratch;
    // Writes a file per page (its standard output is empty either way).
    poppler::run(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"),
                                            QStringLiteral("txt"), QStringLiteral("-o"),
                                            scratch.filePath(QStringLiteral("page-%d.txt")), pdf});
    QStringList pages;
    for (int page = 1;; ++page) {
        QFile text(scratch.filePath(QStringLiteral("page-%1.txt").arg(page)));
        if (!text.open(QIODevice::ReadOnly))
            return pages;
        pages.append(QString::fromUtf8(text.readAll()));
    }
}

} // namespace mutool
