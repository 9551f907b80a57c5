// corvanta_demo_mindmap OUT.png [--font FAMILY] < content.json
// Draws one demo mind-map picture; build-demo.sh calls it once per recording.
#include "mindmap_painter.h"
#include "mindmap_content.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    // Runs on build machines without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QTextStream err(stderr);
    const QStringList args = app.arguments();
    QString output;
    QString family = QStringLiteral("Noto Sans CJK KR");
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--font") && i + 1 < args.size())
            family = args[++i];
        else if (output.isEmpty())
            output = args[i];
        else {
            err << "unexpected argument: " << args[i] << Qt::endl;
            return 2;
        }
    }
    if (output.isEmpty()) {
        err << "usage: corvanta_demo_mindmap OUT.png [--font FAMILY] < content.json" << Qt::endl;
        return 2;
    }
    // A missing font would silently draw the Korean labels as empty boxes.
    if (!QFontDatabase::families().contains(family)) {
        err << "font not installed: " << family << Qt::endl;
        return 1;
    }

    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        err << "cannot read standard input" << Qt::endl;
        return 1;
    }
    QString error;
    const auto content = parseMindMapContent(input.readAll(), &error);
    if (!content) {
        err << "bad mind map: " << error << Qt::endl;
        return 1;
    }
    if (!paintMindMap(*content, family).save(output, "PNG")) {
        err << "cannot write " << output << Qt::endl;
        return 1;
    }
    return 0;
}
