#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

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
    // The openers started meanwhile end, and the code waiting for them with them, before the
    // next test: otherwise a test that ends right after its opener wrote the log leaves both
    // behind at exit.
    ~FakeOpener()
    {
        if (!QTest::qWaitFor([] { return runningOpeners() == 0; }, 5000))
            qWarning("an opener is still running");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qputenv("PATH", savedPath_);
    }

    QString log() const { return dir_.path() + QStringLiteral("/calls.log"); }
    QStringList calls() const
    {
        QFile file(log());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Openers started by this test and not yet reaped (Linux): children named xdg-open, which
    // a finished one stays until reaped.
    static int runningOpeners()
    {
        int count = 0;
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(tasks.filePath(task + QStringLiteral("/children")));
            if (!children.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &pid : children.readAll().simplified().split(' ')) {
                QFile name(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(pid)));
                if (!pid.isEmpty() && name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "xdg-open")
                    ++count;
            }
        }
        return count;
    }

private:
    QTemporaryDir dir_;
    QByteArray savedPath_;
};

