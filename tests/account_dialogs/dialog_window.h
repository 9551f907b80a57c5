#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>
#include <optional>

#include "desktop_app.h"
#include "dialog_outcome.h"
#include "screenshots.h"

// A window with a plain root item made by the application's QML engine, over which the
// account dialogs are shown, with what the view tests need to find, click and photograph.
class DialogWindow {
public:
    DialogWindow()
    {
        desktop_app::applyGlobalSettings();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        window = std::make_unique<QQuickWindow>();
        window->setColor(QColor("#E9EDF2"));
        window->resize(1560, 980);
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nItem { objectName: \"dialogContext\" }",
                          QUrl(QStringLiteral("qrc:/dialog_window_test.qml")));
        root = qobject_cast<QQuickItem *>(component.create(engine->rootContext()));
        root->setParentItem(window->contentItem());
        root->setSize(window->size());
        window->show();
        window->requestActivate();
    }

    ~DialogWindow()
    {
        // The items go while their window can still release their textures, then the window.
        delete root;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
        engine.reset();
    }

    bool ready() const { return root && QTest::qWaitForWindowActive(window.get()); }

    void resize(int width, int height)
    {
        window->resize(width, height);
        root->setSize(QSizeF(width, height));
        QTest::qWait(50);
    }

    // The first visible item of that objectName in the window, dialogs included.
    QQuickItem *find(const QString &objectName) const { return findUnder(window->contentItem(), objectName); }

    static QQuickItem *findUnder(QQuickItem *item, const QString &objectName)
    {
        if (!item || !item->isVisible())
            return nullptr;
        if (item->objectName() == objectName)
            return item;
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = findUnder(child, objectName))
                return found;
        }
        return nullptr;
    }

    void click(QQuickItem *item) const
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    void clickAt(QPointF scenePoint) const
    {
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, scenePoint.toPoint());
    }

    // Focuses the field with a click and types the text as key presses.
    void typeInto(QQuickItem *field, const QString &text) const
    {
        click(field);
        QTRY_VERIFY(field->hasActiveFocus());
        type(text);
    }

    // Key presses for each (ASCII) character, into whatever has the focus.
    void type(const QString &text) const
    {
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }

    // Saves the window's frame as <build>/screenshots/<name>.
    bool saveScreenshot(const QString &name) const
    {
        QTest::qWait(100);
        return ::saveScreenshot(window->grabWindow(), name);
    }

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *root = nullptr;
};
