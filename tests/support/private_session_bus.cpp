#include "private_session_bus.h"

#include <QDir>
#include <QFile>
#include <QThread>

PrivateSessionBus::PrivateSessionBus()
{
    QDir().mkpath(serviceFolder());
    QFile::setPermissions(folder_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

PrivateSessionBus::~PrivateSessionBus()
{
    daemon_.kill();
    daemon_.waitForFinished();
}

QProcessEnvironment PrivateSessionBus::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + folder_.filePath("bus"));
    env.insert(QStringLiteral("HOME"), folder_.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder_.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder_.filePath(QStringLiteral("config")));
    return env;
}

QString PrivateSessionBus::serviceFolder() const
{
    return folder_.filePath(QStringLiteral("data/dbus-1/services"));
}

bool PrivateSessionBus::start(const QProcessEnvironment &extra)
{
    if (!folder_.isValid())
        return false;
    QFile config(folder_.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write(QStringLiteral("<busconfig>\n"
                                "  <type>session</type>\n"
                                "  <listen>unix:path=%1</listen>\n"
                                "  <servicedir>%2</servicedir>\n"
                                "  <auth>EXTERNAL</auth>\n"
                                "  <policy context=\"default\">\n"
                                "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                                "    <allow eavesdrop=\"true\"/>\n"
                                "    <allow own=\"*\"/>\n"
                                "  </policy>\n"
                                "</busconfig>\n")
                     .arg(folder_.filePath(QStringLiteral("bus")), serviceFolder())
                     .toUtf8());
    config.close();
    QProcessEnvironment env = environment();
    env.insert(extra);
    daemon_.setProcessEnvironment(env);
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork")});
    if (!daemon_.waitForStarted(5000))
        return false;
    // The socket appears once the daemon listens.
    for (int waited = 0; waited < 5000 && daemon_.state() == QProcess::Running; waited += 20) {
        if (QFile::exists(folder_.filePath(QStringLiteral("bus"))))
            return true;
        QThread::msleep(20);
    }
    return false;
}

QByteArray PrivateSessionBus::output()
{
    output_ += daemon_.readAllStandardOutput();
    return output_;
}
