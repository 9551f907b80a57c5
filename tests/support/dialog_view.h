#pragma once

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>
#include <QVariantMap>

#include "ui/dialog_request.h"

// Shows a dialog view of the application (e.g. "account/sign_up/SignUpDialog.qml") over `host` for each
// request, as a page does with Dialogs.open: made with the request, its dialog state and any
// further initial properties, opened, and gone once closed. Lets a suite draw one dialog without
// the page that asks for it.
inline ShowDialog showDialogView(QQuickItem *host, QString viewFile, QVariantMap properties = {})
{
    return [host, viewFile, properties](DialogRequest *request) {
        QQmlEngine *engine = qmlEngine(host);
        QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Corvanta/App/") + viewFile));
        QObject *dialog = component.beginCreate(qmlContext(host) ? qmlContext(host) : engine->rootContext());
        if (!dialog) {
            qWarning() << "dialog view did not load:" << component.errorString();
            return;
        }
        // Parented before completion: the popup finds its window through its parent.
        dialog->setParent(host);
        QVariantMap initial{{QStringLiteral("request"), QVariant::fromValue(request)},
                            {QStringLiteral("destroyOnClose"), true}};
        if (request->dialogState())
            initial.insert(QStringLiteral("dialogState"), QVariant::fromValue(request->dialogState()));
        initial.insert(properties);
        component.setInitialProperties(dialog, initial);
        component.completeCreate();
        // Owned as if made by createObject, so that it may destroy itself once closed.
        QQmlEngine::setObjectOwnership(dialog, QQmlEngine::JavaScriptOwnership);
        QMetaObject::invokeMethod(dialog, "open");
    };
}
