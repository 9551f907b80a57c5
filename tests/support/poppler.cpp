#include "poppler.h"
#include "screenshots.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtDebug>

namespace poppler {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(QLatin1Char(' ')) << "failed:"
                             << QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString info(const QString &pdf)
{
    return run(QStringLiteral("pdfinfo"), {pdf});
}

int pageCount(const QString &pdf)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption).match(info(pdf));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QStringList pageSizes(const QString &pdf)
{
    const QString listing = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                            QStringLiteral("-l"), QStringLiteral("100000"), pdf});
    QStringList sizes;
    const QRegularExpression sizeLine(QStringLiteral("^Page\\s+\\d+ size:\\s+(.*)$"), QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &match : sizeLine.globalMatch(listing))
        sizes.append(match.captured(1).trimmed());
    return sizes;
}

QStringList pageTexts(const QString &pdf)
{
    QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast(); // pdftotext ends every page with a form feed
    return pages;
}

static QStringList tableRows(const QString &table)
{
    QStringList rows = table.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return rows.mid(2);
}

QStringList fontRows(const QString &pdf)
{
    return tableRows(run(QStringLiteral("pdffonts"), {pdf}));
}

QStringList imageRows(const QString &pdf)
{
    return tableRows(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}));
}

QList<QImage> storedImages(const QString &pdf)
{
    QTemporaryDir scratch;
    run(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, scratch.filePath(QStringLiteral("image"))});
    QList<QImage> images;
    for (const QString &file : QDir(scratch.path()).entryList({QStringLiteral("image-*.png")}, QDir::Files, QDir::Name))
        images.append(QImage(scratch.filePath(file)));
    return images;
}

QList<Word> words(const QString &pdf, int page)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                           QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> found;
    for (const QRegularExpressionMatch &match : word.globalMatch(html)) {
        const QRectF box(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                         QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()));
        found.append({match.captured(5), box});
    }
    return found;
}

QRectF boxOf(const QList<Word> &words, const QString &text)
{
    for (const Word &word : words) {
        if (word.text == text)
            return word.box;
    }
    return {};
}

QRectF lastBoxOf(const QList<Word> &words, const QString &text)
{
    for (auto word = words.crbegin(); word != words.crend(); ++word) {
        if (word->text == text)
            return word->box;
    }
    return {};
}

QImage renderPage(const QString &pdf, int page, int dpi, const QString &screenshotName)
{
    QTemporaryDir scratch;
    const QString base = scratch.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                     QString::number(page), QStringLiteral("-singlefile"), pdf, base});
    QImage image(base + QStringLiteral(".png"));
    if (!screenshotName.isEmpty())
        saveScreenshot(image, screenshotName);
    return image;
}

QString folded(const QString &text)
{
    return text.simplified();
}

} // namespace poppler
