#pragma once

#include <QDir>
#include <QImage>
#include <QString>

// Where tests put the PNGs a person looks at: <build>/screenshots (the current folder when the
// build folder is not known).
inline QString screenshotPath(const QString &name)
{
    const QString folder = qEnvironmentVariable("CORVANTA_BUILD_DIR", QDir::currentPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

// Saves the image there; false when it is empty or could not be written.
inline bool saveScreenshot(const QImage &image, const QString &name)
{
    return !image.isNull() && image.save(screenshotPath(name));
}
