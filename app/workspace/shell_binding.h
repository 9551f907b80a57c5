#pragma once

#include <QObject>
#include <QPointer>

#include "home_screen_state.h"

// Points a page's state at the workspace `shell` it draws from, dropping every connection
// `receiver` had to the one before. False when `shell` already is the current one.
inline bool rebindShell(QObject *receiver, QPointer<HomeScreenState> &current, HomeScreenState *shell)
{
    if (current == shell)
        return false;
    if (current)
        QObject::disconnect(current, nullptr, receiver, nullptr);
    current = shell;
    return true;
}
