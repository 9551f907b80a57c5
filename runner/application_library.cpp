#include "application_library.h"

#include <QCoreApplication>
#include <QDir>

QString applicationLibraryPath()
{
    const QString fromEnvironment = qEnvironmentVariable("CORVANTA_APP_LIBRARY");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/corvanta/libcorvanta-app.so"));
}
