#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "ui/dialog_request.h"
#include "home_screen_state.h"

// Answers the workspace's request for the membership dialog: shows it with the home screen's
// current records and answers once it has closed (the home screen then starts its poll).
class WorkspaceMembershipDialog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE void show(QQuickItem *context, DialogRequest *request, HomeScreenState *homeScreen);
};
