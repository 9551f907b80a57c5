// The main window on a real X server (Xvfb, 1024 x 768: smaller than the window), read back
// with the X tools as a window manager would see it. The minimum size is a hint that the
// window manager enforces, so the hint is what is checked.
#include <QProcess>
#include <QScreen>
#include <QTest>

#include "app_delegate.h"
#include "main_flutter_window.h"

namespace {

QString xTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestMainWindowX11 : public QObject {
    Q_OBJECT

    AppDelegate *delegate = nullptr;
    MainFlutterWindow *window = nullptr;
    QString windowId;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1024, 768));
        delegate = new AppDelegate(this);
        window = new MainFlutterWindow(delegate);
        QString error;
        QVERIFY2(window->awakeFromNib(&error), qPrintable(error));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        windowId = QString::number(window->winId());
    }

    void cleanupTestCase() { delete window; }

    void windowManagerIsToldTheMinimumAndToPlaceTheFrame()
    {
        const QString hints = xTool(QStringLiteral("xprop"), {"-id", windowId, "WM_NORMAL_HINTS"});
        QVERIFY2(hints.contains(QLatin1String("program specified minimum size: 1280 by 820")), qPrintable(hints));
        QVERIFY2(hints.contains(QLatin1String("user specified size: 1560 by 980")), qPrintable(hints));
        QVERIFY2(hints.contains(QLatin1String("user specified location: 0, 0")), qPrintable(hints));
        // North-west gravity: the given corner is the frame's, so a title bar stays on screen.
        QVERIFY2(hints.contains(QLatin1String("window gravity: NorthWest")), qPrintable(hints));
    }

    void windowCornerIsOnTheSmallScreen()
    {
        const QString info = xTool(QStringLiteral("xwininfo"), {"-id", windowId});
        QVERIFY2(info.contains(QLatin1String("Absolute upper-left X:  0\n")), qPrintable(info));
        QVERIFY2(info.contains(QLatin1String("Absolute upper-left Y:  0\n")), qPrintable(info));
        QVERIFY2(info.contains(QLatin1String("Width: 1560\n")), qPrintable(info));
        QVERIFY2(info.contains(QLatin1String("Height: 980\n")), qPrintable(info));
    }
};

QTEST_MAIN(TestMainWindowX11)
#include "test_main_window_x11.moc"
