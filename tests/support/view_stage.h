#pragma once

#include <QColor>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSize>

#include <memory>

#include "desktop_app.h"

// What the view suites draw into, made once in initTestCase: the app's global settings, an
// engine that finds the app's QML module, and a shown window of `size` with the desktop's
// backdrop colour behind the page. The caller waits for the window to be exposed.
inline void openViewStage(std::unique_ptr<QQmlEngine> &engine, std::unique_ptr<QQuickWindow> &window,
                          QSize size = {1450, 890})
{
    desktop_app::applyGlobalSettings();
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    window = std::make_unique<QQuickWindow>();
    window->setColor(QColor("#E9EDF2"));
    window->resize(size);
    window->show();
}
