// The keyboard as people use it on any view, over a small fixture of the app's own controls:
// Return and Enter press a focused button as Space does and leave every other key and item
// alone; keyboard focus shows its mark and a click shows none; Tab scrolls what it reaches into
// view, a click does not; a focused control that hides leaves no focus behind it.
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

#include "find_named.h"
#include "focus_walk.h"
#include "view_stage.h"

namespace {

const char fixture[] = R"(
import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

Item {
    id: root
    width: 800
    height: 600
    // Return and Enter that reached the root: nobody before it took them.
    property int returnsSeen: 0
    property int submits: 0
    Keys.onReturnPressed: returnsSeen++
    Keys.onEnterPressed: returnsSeen++

    Column {
        x: 20
        y: 20
        spacing: 12
        AppTextField { objectName: "field"; width: 300; onSubmitted: root.submits++ }
        PrimaryButton { objectName: "primary"; width: 300; text: "저장"; property int clicks: 0; onClicked: clicks++ }
        SecondaryButton { objectName: "secondary"; width: 300; text: "취소"; property int clicks: 0; onClicked: clicks++ }
        DialogIconButton { objectName: "icon"; glyph: "\ue5cd"; tip: "닫기"; property int clicks: 0; onClicked: clicks++ }
        AbstractButton {
            id: check
            objectName: "check"
            width: 300
            height: 40
            checkable: true
            property int clicks: 0
            onClicked: clicks++
            background: Rectangle { radius: 8; StateLayer { control: check; tint: Theme.ink } }
        }
        Item { objectName: "plainFocus"; width: 10; height: 10; activeFocusOnTab: true }
        // Ends its step: hides itself, as a dialog's step does.
        PrimaryButton { objectName: "hides"; width: 300; text: "다음"; onClicked: visible = false }
    }

    Flickable {
        objectName: "scroller"
        x: 400
        y: 20
        width: 300
        height: 200
        clip: true
        contentHeight: rows.height
        Column {
            id: rows
            spacing: 10
            Repeater {
                model: 8
                PrimaryButton { required property int index; objectName: "row" + index; width: 300; text: "행 " + index }
            }
        }
    }
}
)";

} // namespace

class TestKeyboardUse : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;

    QQuickItem *item(const char *name) const { return findNamed(root.get(), QString::fromLatin1(name)); }

    void tabTo(QQuickItem *target)
    {
        for (int i = 0; i < 30 && !target->hasActiveFocus(); ++i)
            QTest::keyClick(window.get(), Qt::Key_Tab);
        QVERIFY2(target->hasActiveFocus(), qPrintable(target->objectName()));
    }

    void click(QQuickItem *target)
    {
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier,
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

private slots:
    void initTestCase()
    {
        openViewStage(engine, window, {800, 600});
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void init()
    {
        QQmlComponent component(engine.get());
        component.setData(fixture, QUrl(QStringLiteral("qrc:/keyboard_use_test.qml")));
        root.reset(qobject_cast<QQuickItem *>(component.create(engine->rootContext())));
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParentItem(window->contentItem());
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup() { root.reset(); }

    void cleanupTestCase()
    {
        window.reset();
        engine.reset();
    }

    void returnAndEnterPressTheFocusedButtonOnce_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("returnsSeen");
        QTest::newRow("filled, Return") << "primary" << int(Qt::Key_Return) << int(Qt::NoModifier) << 1 << 0;
        QTest::newRow("filled, keypad Enter") << "primary" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1 << 0;
        QTest::newRow("filled, Space") << "primary" << int(Qt::Key_Space) << int(Qt::NoModifier) << 1 << 0;
        QTest::newRow("outlined, Return") << "secondary" << int(Qt::Key_Return) << int(Qt::NoModifier) << 1 << 0;
        QTest::newRow("icon, Enter") << "icon" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1 << 0;
        QTest::newRow("check box, Return") << "check" << int(Qt::Key_Return) << int(Qt::NoModifier) << 1 << 0;
        // With a modifier the key means something else: it goes on to whoever handles it.
        QTest::newRow("filled, Ctrl+Return") << "primary" << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0 << 1;
        QTest::newRow("filled, Shift+Return") << "primary" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 0 << 1;
    }

    void returnAndEnterPressTheFocusedButtonOnce()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, clicks);
        QFETCH(int, returnsSeen);
        QQuickItem *target = item(qPrintable(button));
        tabTo(target);
        QTest::keyClick(window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(target->property("clicks").toInt(), clicks);
        QCOMPARE(root->property("returnsSeen").toInt(), returnsSeen);
        QVERIFY(target->hasActiveFocus());
        if (button == "check")
            QCOMPARE(target->property("checked").toBool(), clicks == 1);
    }

    // The button acts when the key comes up, and shows itself pressed until then, as with Space;
    // a key held until it repeats acts once.
    void theButtonIsDownWhileReturnIsHeld()
    {
        QQuickItem *target = item("primary");
        tabTo(target);
        QTest::keyPress(window.get(), Qt::Key_Return);
        QVERIFY(target->property("down").toBool());
        for (int i = 0; i < 3; ++i) {
            for (QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
                QKeyEvent repeat(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
                QCoreApplication::sendEvent(window.get(), &repeat);
            }
        }
        QVERIFY(target->property("down").toBool());
        QCOMPARE(target->property("clicks").toInt(), 0);
        QTest::keyRelease(window.get(), Qt::Key_Return);
        QVERIFY(!target->property("down").toBool());
        QCOMPARE(target->property("clicks").toInt(), 1);
    }

    void returnElsewhereGoesWhereItWent_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("submits");
        QTest::addColumn<int>("returnsSeen");
        // A field submits and lets Return go on, as Qt's fields do.
        QTest::newRow("text field") << "field" << 1 << 1;
        QTest::newRow("an item that is no button") << "plainFocus" << 0 << 1;
    }

    void returnElsewhereGoesWhereItWent()
    {
        QFETCH(QString, focused);
        QFETCH(int, submits);
        QFETCH(int, returnsSeen);
        tabTo(item(qPrintable(focused)));
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(root->property("submits").toInt(), submits);
        QCOMPARE(root->property("returnsSeen").toInt(), returnsSeen);
        for (const char *name : {"primary", "secondary", "icon", "check"})
            QCOMPARE(item(name)->property("clicks").toInt(), 0);
    }

    void keyboardFocusShowsTheMarkAndAClickShowsNone_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("on a dark fill") << "primary";
        QTest::newRow("on a light fill") << "secondary";
        QTest::newRow("round icon") << "icon";
        QTest::newRow("check box") << "check";
    }

    void keyboardFocusShowsTheMarkAndAClickShowsNone()
    {
        QFETCH(QString, button);
        QQuickItem *target = item(qPrintable(button));
        QVERIFY(!shownFocusRing(target));
        tabTo(target);
        QCOMPARE(focusMarkProblem(window.get(), target), QString());
        // Backtab shows it too.
        QTest::keyClick(window.get(), Qt::Key_Backtab);
        QVERIFY(!shownFocusRing(target));
        QTest::keyClick(window.get(), Qt::Key_Tab);
        QVERIFY(target->hasActiveFocus());
        QCOMPARE(focusMarkProblem(window.get(), target), QString());

        // A click leaves no mark, on this control or on the one it was on.
        QQuickItem *other = item(button == "primary" ? "secondary" : "primary");
        click(other);
        QVERIFY(!shownFocusRing(target));
        QVERIFY(!shownFocusRing(other));
        if (button != "icon") { // the icon button takes the focus from the keyboard only
            click(target);
            QTRY_VERIFY(target->hasActiveFocus());
            QVERIFY(!shownFocusRing(target));
        }
    }

    // Tab scrolls the focused row into view with room for its mark; a click or a view's own
    // focus leaves the scroll where it is.
    void tabScrollsWhatItReachesIntoView()
    {
        QQuickItem *scroller = item("scroller");
        tabTo(item("row0"));
        QCOMPARE(scroller->property("contentY").toReal(), 0.0);
        for (int row = 1; row < 8; ++row) {
            QQuickItem *target = item(qPrintable(QStringLiteral("row%1").arg(row)));
            QTest::keyClick(window.get(), Qt::Key_Tab);
            QVERIFY(target->hasActiveFocus());
            const QRectF shown = target->mapRectToItem(scroller, QRectF(0, 0, target->width(), target->height()));
            QVERIFY2(shown.top() >= 0 && shown.bottom() <= scroller->height(),
                     qPrintable(QStringLiteral("row %1 at %2..%3").arg(row).arg(shown.top()).arg(shown.bottom())));
            QCOMPARE(focusMarkProblem(window.get(), target), QString());
        }
        const qreal bottom = scroller->property("contentY").toReal();
        QCOMPARE(bottom, scroller->property("contentHeight").toReal() - scroller->height());
        // Backtab goes up again, row by row.
        for (int row = 6; row >= 0; --row)
            QTest::keyClick(window.get(), Qt::Key_Backtab);
        QCOMPARE(scroller->property("contentY").toReal(), 0.0);

        // The last row focused by the view itself, then by a click on the first: no scrolling.
        item("row7")->forceActiveFocus();
        QCOMPARE(scroller->property("contentY").toReal(), 0.0);
        click(item("row0"));
        QCOMPARE(scroller->property("contentY").toReal(), 0.0);
    }

    // Tab goes on from the top, not from the hidden control, nor stays on it.
    void aControlThatHidesGivesTheFocusBack()
    {
        QQuickItem *hides = item("hides");
        tabTo(hides);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTRY_VERIFY(!hides->isVisible());
        QVERIFY(!hides->hasActiveFocus());
        QTest::keyClick(window.get(), Qt::Key_Tab);
        QCOMPARE(window->activeFocusItem(), item("field"));
    }
};

QTEST_MAIN(TestKeyboardUse)
#include "test_keyboard_use.moc"
