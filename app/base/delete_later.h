#pragma once

#include <QObject>

// A deleter for std::unique_ptr that deletes its QObject on a later turn of the event loop: for
// an object whose own signals may still be running, or whose view is deleted later and must not
// see it vanish first.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};
