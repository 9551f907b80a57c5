#pragma once

class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class QString;

// The root application: fixes the title, the light theme's fonts and the locale, and puts
// the home screen into the window.
namespace desktop_app {

// Process-wide settings the views rely on: fonts, locale, Return and Enter pressing a focused
// button, and the keyboard focus kept where it shows. Safe to call more than once.
void applyGlobalSettings();

// Creates the root view in the window; nullptr (with errorText filled) on failure.
QQuickItem *createRootView(QQmlEngine *engine, QQuickWindow *window, QString *errorText);

} // namespace desktop_app
