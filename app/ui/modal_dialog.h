#pragma once

#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>

class QQuickItem;

// Shows a dialog view (a Popup-based QML file of this library, named by its path in the module,
// e.g. "account/sign_up/SignUpDialog.qml") over the window of `context`, created with these
// initial properties, and completes once it has closed, or was destroyed with its window. The
// view is destroyed afterwards. False when the view could not be shown (no context, or the file
// did not load). The state object a view is shown with is held through a
// std::unique_ptr<State, DeleteLater> (base/delete_later.h), so that it outlives the view.
QCoro::Task<bool> runModalDialog(QQuickItem *context, QString viewFile, QVariantMap properties);
