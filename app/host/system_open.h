#pragma once

#include <QString>

#include <QCoro/QCoroTask>

// Opens a web address with the desktop's opener (xdg-open), started directly with the address
// as its only argument, and waits until it ends. Its exit status and output are ignored; a
// failure to start it is raised as AppException. Anything but an http or https address with a
// host (a local file, another program's scheme) opens nothing and is raised as AppException.
QCoro::Task<> openAddressWithSystem(QString address);
