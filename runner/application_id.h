#pragma once

#include <QString>

// The application id: the desktop file's name, the well-known bus name and the keychain's
// service. D-Bus activation needs it in reverse-DNS form.
inline QString applicationId()
{
    return QStringLiteral("com.corvanta.ai");
}
