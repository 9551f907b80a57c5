#pragma once

#include <QObject>
#include <QPointer>

#include "home_screen_state.h"

// Points a page's state at the workspace's `homeScreen` it draws from, dropping every
// connection `receiver` had to the one before. False when `homeScreen` already is the current one.
inline bool rebindHomeScreen(QObject *receiver, QPointer<HomeScreenState> &current, HomeScreenState *homeScreen)
{
    if (current == homeScreen)
        return false;
    if (current)
        QObject::disconnect(current, nullptr, receiver, nullptr);
    current = homeScreen;
    return true;
}
