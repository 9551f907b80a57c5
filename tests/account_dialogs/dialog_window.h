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
#include "dialog_view.h"
#include "account/profile/profile_edit_dialog_state.h"
#include "cloud/models/user_profile.h"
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
        // A dialog still open answers its request with nothing as it goes; the waiting code
        // resumes from the event loop, so that runs here too, before what it leaves is deleted.
        delete root;
        QCoreApplication::sendPostedEvents();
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

// The dialog view `viewFile` shown over `root` for a request carrying `dialogState`; completes
// with the request's answer once the dialog has closed.
inline QCoro::Task<QVariant> askDialogView(QQuickItem *root, QString viewFile, QObject *dialogState = nullptr)
{
    return DialogRequest::ask(root, {}, {}, showDialogView(root, viewFile), dialogState);
}

// The profile editor over `root`, completing with what the workspace receives: the saved profile
// from the request's answer, nothing after "취소".
inline QCoro::Task<std::optional<UserProfile>> editProfile(QQuickItem *root, UserProfile profile,
                                                           std::shared_ptr<AccountBackend> backend)
{
    DialogRequest::StateHandle<ProfileEditDialogState> state(
        new ProfileEditDialogState(std::move(backend), std::move(profile)));
    auto asking = askDialogView(root, QStringLiteral("account/profile/ProfileEditDialog.qml"), state.get());
    const QVariant answer = co_await std::move(asking);
    co_return ProfileEditDialogState::profileFromAnswer(answer);
}
