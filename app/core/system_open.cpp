#include "system_open.h"

#include <QProcess>

#include <QCoroSignal>

#include "app_exception.h"

QCoro::Task<> openAddressWithSystem(QString address)
{
    QProcess process;
    // Never through a shell: the address goes over as one argument, whatever it contains.
    process.setProgram(QStringLiteral("xdg-open"));
    process.setArguments({address});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    while (process.state() == QProcess::Starting)
        co_await qCoro(&process, &QProcess::stateChanged);
    if (process.error() == QProcess::FailedToStart)
        throw AppException(QStringLiteral("xdg-open could not be started: ") + process.errorString());
    // No time limit: the opener decides how long it takes (a browser may ask the user first).
    while (process.state() != QProcess::NotRunning)
        co_await qCoro(&process, &QProcess::stateChanged);
}
