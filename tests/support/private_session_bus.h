#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A session bus of a test's own (dbus-daemon), in a private folder that also serves as HOME and
// XDG folders of the programs run on it. The bus starts services on demand only from the
// service folder, which is empty unless the test writes a .service file there.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    // The system environment with the bus address, HOME, XDG_RUNTIME_DIR, XDG_DATA_HOME and
    // XDG_CONFIG_HOME pointing into the private folder.
    QProcessEnvironment environment() const;
    QString serviceFolder() const;

    // Starts the daemon with environment() plus extra, which programs it starts inherit.
    bool start(const QProcessEnvironment &extra = {});

    // What the daemon and every program it started have printed on standard output so far.
    QByteArray output();

private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QByteArray output_;
};
