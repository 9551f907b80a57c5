#include "pdfminer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "poppler.h"

namespace pdfminer {

QStringList pageTexts(const QString &pdf)
{
    static const QString script = QStringLiteral(
        "import json, sys\n"
        "from pdfminer.high_level import extract_pages\n"
        "from pdfminer.layout import LTTextContainer\n"
        "print(json.dumps([''.join(box.get_text() for box in page if isinstance(box, LTTextContainer))\n"
        "                  for page in extract_pages(sys.argv[1])]))\n");
    const QString output = poppler::run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, pdf});
    QStringList pages;
    for (const QJsonValue &page : QJsonDocument::fromJson(output.toUtf8()).array())
        pages.append(page.toString());
    return pages;
}

} // namespace pdfminer
