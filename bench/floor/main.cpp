#include <QColor>
#include <QGuiApplication>
#include <QQuickView>
#include <QUrl>

// The floor of the start-up and idle benchmarks: the least a Qt Quick program of this kind
// does (one QML scene in a 1560 x 980 window), observed by the same preloaded frame probe as
// corvanta-ai. With --field the scene holds one text field as well.
int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const bool withField = QGuiApplication::arguments().contains(QStringLiteral("--field"));

    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(QColor(0xE9, 0xED, 0xF2));
    view.resize(1560, 980);
    view.setSource(QUrl(withField ? QStringLiteral("qrc:/floor/FloorField.qml") : QStringLiteral("qrc:/floor/Floor.qml")));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.show();
    return QGuiApplication::exec();
}
