#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in for xdg-open that records how it was called, first on PATH.
class FakeOpener {
public:
    explicit FakeOpener(int exitCode = 0)
    {
        const QString script = dir_.path() + QStringLiteral("/xdg-open");
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the fake opener");
        file.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" >> \"" + log().toLocal8Bit() + "\"\nexit "
                   + QByteArray::number(exitCode) + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        savedPath_ = qgetenv("PATH");
        qputenv("PATH", dir_.path().toLocal8Bit() + ":" + savedPath_);
    }
    ~FakeOpener() { qputenv("PATH", savedPath_); }

    QString log() const { return dir_.path() + QStringLiteral("/calls.log"); }
    QStringList calls() const
    {
        QFile file(log());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir dir_;
    QByteArray savedPath_;
};

