#include <QFontInfo>
#include <QRawFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "desktop_app.h"
#include "fake_host.h"
#include "ui/font_weights.h"
#include "base/navigator.h"

class TestDesktopApp : public QObject {
    Q_OBJECT

    // The sign-in page behind the gate talks to the host as soon as it shows.
    FakeHost host;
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

    void cleanupTestCase()
    {
        // The home pages the navigator test opened are gone (their recording pane asks the host
        // for the player's state for as long as it exists) ...
        auto *stack = root->findChild<QQuickItem *>(QStringLiteral("pageStack"));
        QTRY_VERIFY(!stack->property("busy").toBool());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // ... and the sign-in page's first calls to the host finish before the host goes.
        host.settle();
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
        auto *stack = root->findChild<QObject *>(QStringLiteral("pageStack"));
        QVERIFY(stack);
        auto *home = stack->property("currentItem").value<QQuickItem *>();
        QVERIFY(home);
        QVERIFY(QString::fromLatin1(home->metaObject()->className()).startsWith(QLatin1String("ReleaseGateScreen")));
    }

    void qmlAndStateObjectsShareOneNavigator()
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Corvanta.App\nQtObject { property var navigator: Navigator }", QUrl());
        std::unique_ptr<QObject> holder(component.create());
        QVERIFY(holder);
        QCOMPARE(holder->property("navigator").value<QObject *>(), Navigator::instance());
    }

    // The page stack shows what the navigator says: at most one home page, over the gate.
    void pageStackFollowsTheNavigator()
    {
        auto *stack = root->findChild<QQuickItem *>(QStringLiteral("pageStack"));
        QVERIFY(stack);
        const auto shownEmail = [stack]() -> QString {
            auto *page = stack->property("currentItem").value<QQuickItem *>();
            return page ? page->property("user").toMap().value(QStringLiteral("email")).toString() : QString();
        };
        Navigator *navigator = Navigator::instance();
        const QVariantMap kim{{QStringLiteral("id"), QStringLiteral("u1")}, {QStringLiteral("email"), QStringLiteral("kim@corvanta.test")}};
        const QVariantMap lee{{QStringLiteral("id"), QStringLiteral("u2")}, {QStringLiteral("email"), QStringLiteral("lee@corvanta.test")}};

        navigator->openHome(kim);
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QCOMPARE(shownEmail(), QStringLiteral("kim@corvanta.test"));
        auto *first = stack->property("currentItem").value<QQuickItem *>();

        // A restored session and a callback for the same user: still the one page.
        navigator->openHome(kim);
        QTest::qWait(50);
        QCOMPARE(stack->property("depth").toInt(), 2);
        QCOMPARE(stack->property("currentItem").value<QQuickItem *>(), first);

        // Another user's sign-in takes its place.
        navigator->openHome(lee);
        QTRY_COMPARE(shownEmail(), QStringLiteral("lee@corvanta.test"));
        QCOMPARE(stack->property("depth").toInt(), 2);

        navigator->returnToSignIn();
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        QCOMPARE(navigator->page(), Navigator::SignIn);
        QVERIFY(navigator->user().isEmpty());
        // Signing in again after signing out opens the page again.
        navigator->openHome(kim);
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        navigator->returnToSignIn();
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
    }

    // Weights are asked for as the theme gives them and drawn with the face CSS matching picks
    // from Noto Sans CJK KR's weights (no 600 or 800 face: 600 draws Bold, 800 Black).
    void textStylesMatchTheTheme_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<double>("lineHeight");
        QTest::newRow("display small") << "displaySmall" << 40 << "Black" << "#222831" << 1.18;
        QTest::newRow("title medium") << "titleMedium" << 22 << "Black" << "#222831" << 1.3;
        QTest::newRow("body medium") << "bodyMedium" << 16 << "Bold" << "#68707D" << 1.65;
        QTest::newRow("label medium") << "labelMedium" << 14 << "Black" << "#68707D" << 1.35;
    }

    void textStylesMatchTheTheme()
    {
        QFETCH(QString, style);
        QFETCH(int, size);
        QFETCH(QString, face);
        QFETCH(QString, colour);
        QFETCH(double, lineHeight);
        QObject *t = theme();
        QVERIFY(t);
        const QFont font = t->property(qPrintable(style)).value<QFont>();
        QCOMPARE(font.pixelSize(), size);
        QCOMPARE(font.family(), QStringLiteral("Segoe UI"));
        QCOMPARE(QFontInfo(font).styleName(), face);
        QCOMPARE(QRawFont::fromFont(font).styleName(), face);
        QCOMPARE(t->property(qPrintable(style + "Color")).value<QColor>(), QColor(colour));
        QCOMPARE(t->property(qPrintable(style + "LineHeight")).toDouble(), lineHeight);
    }

    void themeWeightsDrawWithTheMatchingFace_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("face");
        QTest::newRow("500") << "weightMedium" << "Medium";
        QTest::newRow("600") << "weightSemiBold" << "Bold";
        QTest::newRow("700") << "weightBold" << "Bold";
        QTest::newRow("800") << "weightExtraBold" << "Black";
        QTest::newRow("900") << "weightBlack" << "Black";
    }

    void themeWeightsDrawWithTheMatchingFace()
    {
        QFETCH(QString, token);
        QFETCH(QString, face);
        QObject *t = theme();
        QVERIFY(t);
        QFont font(QStringLiteral("Segoe UI"));
        font.setWeight(QFont::Weight(t->property(qPrintable(token)).toInt()));
        QCOMPARE(QFontInfo(font).styleName(), face);
    }

    // CSS font matching over a family's weights, including families other than ours.
    void missingWeightsAreMatchedAsCssDoes_data()
    {
        QTest::addColumn<QList<int>>("available");
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("drawn");
        const QList<int> noto{100, 300, 350, 400, 500, 700, 900};
        QTest::newRow("600: heavier first") << noto << 600 << 700;
        QTest::newRow("800: heavier first") << noto << 800 << 900;
        QTest::newRow("present weight") << noto << 500 << 500;
        QTest::newRow("200: lighter first") << noto << 200 << 100;
        QTest::newRow("450: up to 500 first") << noto << 450 << 500;
        QTest::newRow("450 without 500: lighter next") << QList<int>{300, 400, 700} << 450 << 400;
        QTest::newRow("400 with only heavier") << QList<int>{600, 900} << 400 << 600;
        QTest::newRow("600 with only lighter") << QList<int>{300, 500} << 600 << 500;
        QTest::newRow("nothing known") << QList<int>{} << 600 << 600;
    }

    void missingWeightsAreMatchedAsCssDoes()
    {
        QFETCH(QList<int>, available);
        QFETCH(int, requested);
        QFETCH(int, drawn);
        QCOMPARE(FontWeights::cssMatch(available, requested), drawn);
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
