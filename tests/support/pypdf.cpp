#include "pypdf.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "poppler.h"

namespace pypdf {

QStringList pageTexts(const QString &pdf)
{
    // Debian's interpreter, where python3-pypdf is installed (a python3 found earlier on PATH may
    // be another installation without it). JSON keeps every character of the text as read.
    static const QString script = QStringLiteral(
        "import json, sys\n"
        "from pypdf import PdfReader\n"
        "print(json.dumps([page.extract_text() for page in PdfReader(sys.argv[1]).pages]))\n");
    const QString output = poppler::run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, pdf});
    QStringList pages;
    for (const QJsonValue &page : QJsonDocument::fromJson(output.toUtf8()).array())
        pages.append(page.toString());
    return pages;
}

} // namespace pypdf
