#include "system_open.h"

#include <QProcess>

#include <coroutine>
#include <memory>

#include "base/app_exception.h"
#include "base/delete_later.h"
#include "engine/web_address.h"

namespace {

// Resumes on the process's next state change. (QCoro's signal awaiter trips UBSan on the
// private-signal tag of QProcess::stateChanged.) Keep it a named local: g++ 12 destroys
// co_await operand temporaries twice.
struct NextStateChange {
    QProcess *process;
    QMetaObject::Connection connection;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        connection = QObject::connect(process, &QProcess::stateChanged, process, [this, waiting] {
            QObject::disconnect(connection);
            waiting.resume();
        });
    }
    void await_resume() const noexcept {}
};

} // namespace

QCoro::Task<> openAddressWithSystem(QString address)
{
    // The address comes from the server; the opener would also open files and run handlers.
    if (!engine::isWebAddress(address))
        throw AppException(QStringLiteral("not a web address"));
    // Resumed from inside the process's own signals, so it must outlive this frame by a turn.
    std::unique_ptr<QProcess, DeleteLater> process(new QProcess);
    // Never through a shell: the address goes over as one argument, whatever it contains.
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({address});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(QIODevice::ReadOnly);
    while (process->state() == QProcess::Starting) {
        NextStateChange change{process.get(), {}};
        co_await change;
    }
    // Resumed on the first change, so a started process is seen Running even if it ends at once.
    if (process->state() != QProcess::Running)
        throw AppException(QStringLiteral("xdg-open could not be started: ") + process->errorString());
    // No time limit: the opener decides how long it takes (a browser may ask the user first).
    while (process->state() != QProcess::NotRunning) {
        NextStateChange change{process.get(), {}};
        co_await change;
    }
}
