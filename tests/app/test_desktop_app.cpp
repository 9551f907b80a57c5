#include <QFontInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "core/desktop_app.h"

class TestDesktopApp : public QObject {
    Q_OBJECT

    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem *root = nullptr;

    QObject *theme()
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Corvanta.App\nQtObject { property var theme: Theme }", QUrl());
        std::unique_ptr<QObject> holder(component.create());
        return holder ? holder->property("theme").value<QObject *>() : nullptr;
    }

private slots:
    void initTestCase()
    {
        desktop_app::applyGlobalSettings();
        QString error;
        root = desktop_app::createRootView(&engine, &window, &error);
        QVERIFY2(root, qPrintable(error));
    }

    void rootFillsTheWindowWithTitleAndPageColour()
    {
        QCOMPARE(window.title(), QStringLiteral("CORVANTA AI"));
        QCOMPARE(window.color(), QColor("#E9EDF2"));
        QCOMPARE(root->parentItem(), window.contentItem());
        window.resize(1560, 980);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(root->width(), 1560.0);
        QCOMPARE(root->height(), 980.0);
    }

    void homeIsTheReleaseGate()
    {
        auto *navigator = root->findChild<QObject *>(QStringLiteral("navigator"));
        QVERIFY(navigator);
        auto *home = navigator->property("currentItem").value<QQuickItem *>();
        QVERIFY(home);
        QVERIFY(QString::fromLatin1(home->metaObject()->className()).startsWith(QLatin1String("ReleaseGateScreen")));
    }

    void textStylesMatchTheTheme_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<double>("lineHeight");
        QTest::newRow("display small") << "displaySmall" << 40 << 800 << "#222831" << 1.18;
        QTest::newRow("title medium") << "titleMedium" << 22 << 800 << "#222831" << 1.3;
        QTest::newRow("body medium") << "bodyMedium" << 16 << 600 << "#68707D" << 1.65;
        QTest::newRow("label medium") << "labelMedium" << 14 << 800 << "#68707D" << 1.35;
    }

    void textStylesMatchTheTheme()
    {
        QFETCH(QString, style);
        QFETCH(int, size);
        QFETCH(int, weight);
        QFETCH(QString, colour);
        QFETCH(double, lineHeight);
        QObject *t = theme();
        QVERIFY(t);
        const QFont font = t->property(qPrintable(style)).value<QFont>();
        QCOMPARE(font.pixelSize(), size);
        QCOMPARE(font.weight(), weight);
        QCOMPARE(font.family(), QStringLiteral("Segoe UI"));
        QCOMPARE(t->property(qPrintable(style + "Color")).value<QColor>(), QColor(colour));
        QCOMPARE(t->property(qPrintable(style + "LineHeight")).toDouble(), lineHeight);
    }

    void segoeUiIsDrawnWithNotoSansCjk()
    {
        const QFontInfo info(QFont(QStringLiteral("Segoe UI")));
        QCOMPARE(info.family(), QStringLiteral("Noto Sans CJK KR"));
    }

    void localeIsUnitedStatesEnglish()
    {
        QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
    }
};

QTEST_MAIN(TestDesktopApp)
#include "test_desktop_app.moc"
