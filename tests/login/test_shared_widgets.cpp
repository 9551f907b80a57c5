#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

#include "desktop_app.h"

// The shared buttons, field and brand mark, as the pages build them.
class TestSharedWidgets : public QObject {
    Q_OBJECT

    QQmlEngine engine;
    QQuickWindow window;

    std::unique_ptr<QQuickItem> make(const QByteArray &body)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Corvanta.App\n" + body, QUrl(QStringLiteral("qrc:/widget_test.qml")));
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        if (!item)
            qWarning("%s", qPrintable(component.errorString()));
        else
            item->setParentItem(window.contentItem());
        return item;
    }

    static void click(QQuickWindow *window, QQuickItem *item)
    {
        QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

private slots:
    void initTestCase()
    {
        desktop_app::applyGlobalSettings();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    void buttonsWithoutAnActionIgnoreClicks_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("primary") << QByteArray("PrimaryButton");
        QTest::newRow("secondary") << QByteArray("SecondaryButton");
    }

    void buttonsWithoutAnActionIgnoreClicks()
    {
        QFETCH(QByteArray, type);
        auto button = make(type + " { property int clicks: 0; width: 200; text: \"로그인\"; enabled: false; onClicked: clicks++ }");
        QVERIFY(button);
        QCOMPARE(button->height(), 54.0);
        click(&window, button.get());
        QCOMPARE(button->property("clicks").toInt(), 0);
        button->setEnabled(true);
        click(&window, button.get());
        QCOMPARE(button->property("clicks").toInt(), 1);
    }

    void secondaryButtonShowsItsLeadingMarkOnlyWhenGiven_data()
    {
        QTest::addColumn<QByteArray>("leading");
        QTest::addColumn<bool>("shown");
        QTest::newRow("without") << QByteArray() << false;
        QTest::newRow("with") << QByteArray("leading: Component { Rectangle { width: 19; height: 19 } }") << true;
    }

    void secondaryButtonShowsItsLeadingMarkOnlyWhenGiven()
    {
        QFETCH(QByteArray, leading);
        QFETCH(bool, shown);
        auto button = make("SecondaryButton { width: 300; text: \"Google\"; " + leading + " }");
        QVERIFY(button);
        auto *mark = button->findChild<QQuickItem *>(QStringLiteral("leading"));
        auto *label = button->findChild<QQuickItem *>(QStringLiteral("label"));
        QVERIFY(mark && label);
        QCOMPARE(mark->property("active").toBool(), shown);
        const QRectF row = label->parentItem()->mapRectToItem(button.get(), label->parentItem()->childrenRect());
        const qreal expected = shown ? 19 + 9 + label->width() : label->width();
        QCOMPARE(label->parentItem()->width(), expected);
        // The row is centred in the button.
        QVERIFY(qAbs(row.center().x() - button->width() / 2) < 1);
    }

    void textFieldShowsThePlaceholderOnlyWhileEmpty()
    {
        auto field = make("AppTextField { width: 300; hint: \"비밀번호\"; obscureText: true }");
        QVERIFY(field);
        QCOMPARE(field->height(), 56.0);
        QCOMPARE(field->property("placeholderText").toString(), QStringLiteral("비밀번호"));
        field->forceActiveFocus();
        QTest::keyClick(&window, 'x');
        QTRY_COMPARE(field->property("text").toString(), QStringLiteral("x"));
        QCOMPARE(field->property("displayText").toString(), QStringLiteral("•"));
    }

    void brandLogoLetterboxesItsImage()
    {
        auto logo = make("BrandLogo { onDark: true }");
        QVERIFY(logo);
        auto *image = logo->findChild<QQuickItem *>(QStringLiteral("brandLogoImage"));
        auto *title = logo->findChild<QQuickItem *>(QStringLiteral("brandLogoTitle"));
        QCOMPARE(image->size(), QSizeF(54, 54));
        QCOMPARE(image->property("fillMode").toInt(), 1); // Image.PreserveAspectFit
        QCOMPARE(title->x() - (image->x() + image->width()), 12.0);
        QCOMPARE(title->property("color").value<QColor>(), QColor("#FFFFFF"));
        QCOMPARE(title->property("font").value<QFont>().weight(), 900);
    }
};

QTEST_MAIN(TestSharedWidgets)
#include "test_shared_widgets.moc"
