#include "desktop_app.h"

#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "base/navigator.h"
#include "ui/enter_presses_buttons.h"
#include "ui/keyboard_focus.h"

namespace desktop_app {

void applyGlobalSettings()
{
    // The theme asks for "Segoe UI"; Linux has no such family, and Noto Sans CJK KR draws
    // Korean and Latin text alike.
    QFont::insertSubstitution(QStringLiteral("Segoe UI"), QStringLiteral("Noto Sans CJK KR"));
    QFont font(QStringLiteral("Segoe UI"));
    QGuiApplication::setFont(font);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    enter_presses_buttons::install(QCoreApplication::instance());
    keyboard_focus::install(QCoreApplication::instance());
}

QQuickItem *createRootView(QQmlEngine *engine, QQuickWindow *window, QString *errorText)
{
    // Qt 6.4 does not add the resource import path by itself.
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine->setUiLanguage(QStringLiteral("en_US"));

    // A new root view starts at the gate, whatever an earlier one showed.
    Navigator::instance()->returnToSignIn();
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Corvanta/App/DesktopApp.qml")));
    QObject *object = component.beginCreate(engine->rootContext());
    auto *root = qobject_cast<QQuickItem *>(object);
    if (!root) {
        *errorText = component.errorString();
        delete object;
        return nullptr;
    }
    root->setParentItem(window->contentItem());
    component.completeCreate();
    window->setTitle(root->property("title").toString());
    window->setColor(root->property("pageBackground").value<QColor>());
    return root;
}

} // namespace desktop_app
