#pragma once

#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>

class QQuickItem;

// Shows a dialog view (a Popup-based QML file of this library, e.g. "account/sign_up/SignUpDialog.qml")
// over the window of `context`, created with these initial properties, and completes once it
// has closed, or was destroyed with its window. The view is destroyed afterwards. False when
// the view could not be shown (no context, or the file did not load).
QCoro::Task<bool> runModalDialog(QQuickItem *context, QString viewFile, QVariantMap properties);
