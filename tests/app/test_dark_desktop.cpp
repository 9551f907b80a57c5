// The application draws its light theme whatever the desktop's palette: here the desktop is
// dark before the first view exists, as it is when the user runs a dark desktop theme.

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "desktop_app.h"
#include "fake_host.h"
#include "screenshots.h"

namespace {

QPalette darkDesktopPalette()
{
    QPalette dark(QColor("#353535"), QColor("#202020"));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Base, QColor("#2A2A2A"));
    dark.setColor(QPalette::PlaceholderText, QColor("#909090"));
    return dark;
}

QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

int lightness(QRgb pixel)
{
    return QColor(pixel).lightness();
}

} // namespace

class TestDarkDesktop : public QObject {
    Q_OBJECT

    // The sign-in page talks to the host as soon as it shows.
    FakeHost host;
    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem *root = nullptr;

private slots:
    void initTestCase()
    {
        QGuiApplication::setPalette(darkDesktopPalette());
        desktop_app::applyGlobalSettings();
        QString error;
        root = desktop_app::createRootView(&engine, &window, &error);
        QVERIFY2(root, qPrintable(error));
        // Taller than the frame: a band of bare page above it, far from the frame's shadow.
        window.resize(1450, 1400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The sign-in page is made while the gate's check runs and shown once it ends (within
        // its 5 s limit, whatever listens on the compiled-in address).
        QTRY_VERIFY_WITH_TIMEOUT(findItem(window.contentItem(), QStringLiteral("emailField")), 10000);
        QQuickItem *field = findItem(window.contentItem(), QStringLiteral("emailField"));
        QTRY_VERIFY_WITH_TIMEOUT(field->isVisible(), 10000);
    }

    void cleanupTestCase()
    {
        // The sign-in page's first calls to the host finish before the host goes.
        host.settle();
    }

    void theSignInPageKeepsItsLightColours()
    {
        QQuickItem *field = findItem(window.contentItem(), QStringLiteral("emailField"));
        QQuickItem *button = findItem(window.contentItem(), QStringLiteral("signInButton"));
        QVERIFY(field && button);
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
        // Typing shows the caret at once; the grab follows before it can blink.
        QTest::keyClick(&window, Qt::Key_A);
        QTRY_COMPARE(field->property("text").toString(), QStringLiteral("a"));
        const QImage frame = window.grabWindow();
        saveScreenshot(frame, QStringLiteral("dark-desktop-signin.png"));

        QCOMPARE(QColor(frame.pixel(2, 2)), QColor("#E9EDF2"));
        const QPointF buttonCentre = button->mapToScene(QPointF(button->width() / 2, 8));
        QCOMPARE(QColor(frame.pixel(buttonCentre.toPoint())), QColor("#171A20"));
        const QPointF fieldInside = field->mapToScene(QPointF(field->width() - 8, field->height() / 2));
        QCOMPARE(QColor(frame.pixel(fieldInside.toPoint())), QColor("#FBFCFD"));

        // The caret stands out dark on the light field (a dark desktop's caret is white).
        const QRectF caret = field->property("cursorRectangle").toRectF();
        const QPointF caretCentre = field->mapToScene(caret.center());
        int darkest = 255;
        for (int dx = -3; dx <= 3; ++dx)
            darkest = std::min(darkest, lightness(frame.pixel(caretCentre.toPoint() + QPoint(dx, 0))));
        QVERIFY2(darkest < 100, qPrintable(QStringLiteral("lightest caret column: %1").arg(darkest)));
    }
};

QTEST_MAIN(TestDarkDesktop)
#include "test_dark_desktop.moc"
