#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "ui/dialog_request.h"
#include "home_screen_state.h"

// Answers the workspace's requests for the profile editor and the terms with the account
// dialogs, so that the home screen's state never needs to know how they are drawn.
class WorkspaceAccountDialogs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Edits the home screen's current profile; answers the request with the saved profile as
    // {displayName, signInLabel, avatarUrl}, or with nothing when the editor was cancelled.
    Q_INVOKABLE void editProfile(QQuickItem *context, DialogRequest *request, HomeScreenState *homeScreen);
    // Answers the request once the terms dialog has closed.
    Q_INVOKABLE void showTerms(QQuickItem *context, DialogRequest *request);
};
