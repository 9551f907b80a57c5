#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// Reads written PDF files back with the poppler command-line tools, as a person's viewer would.
namespace poppler {

// Standard output of one tool run, or a null string (after a warning) when it failed.
QString run(const QString &program, const QStringList &arguments);

// "Pages", "Page size" ... as pdfinfo prints them for the whole file.
QString info(const QString &pdf);
int pageCount(const QString &pdf);
// Each page's size line ("595 x 842 pts (A4)").
QStringList pageSizes(const QString &pdf);
// The text of every page in reading order (pdftotext -layout), one element per page.
QStringList pageTexts(const QString &pdf);
// The font table rows of pdffonts (without its two header lines).
QStringList fontRows(const QString &pdf);
// The image rows of pdfimages -list (without its two header lines).
QStringList imageRows(const QString &pdf);
// The pictures as stored in the file, in file order (pdfimages -png), with the pixels a viewer decodes.
QList<QImage> storedImages(const QString &pdf);
// The words of one page with their boxes in points (top-left origin), as pdftotext -bbox reads them.
struct Word {
    QString text;
    QRectF box;
};
QList<Word> words(const QString &pdf, int page);
// The first word of the page that reads text, or an empty box.
QRectF boxOf(const QList<Word> &words, const QString &text);
// The last such word, or an empty box.
QRectF lastBoxOf(const QList<Word> &words, const QString &text);

// One page rendered at dpi; also saved as <build>/screenshots/<screenshotName> when that is given.
QImage renderPage(const QString &pdf, int page, int dpi, const QString &screenshotName = {});

// The text with runs of spaces (layout gaps) folded to one, for order checks across columns.
QString folded(const QString &text);

} // namespace poppler
