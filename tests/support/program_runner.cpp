#include "program_runner.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QString buildDir()
{
    return qEnvironmentVariable("CORVANTA_BUILD_DIR");
}

QString virtualScreenConfig()
{
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .absoluteFilePath(QStringLiteral("corvanta-offscreen-1920x1200.json"));
    // Suites running side by side write it at the same time as others read it: each write
    // replaces the whole file at once, so that no reader meets a half-written one.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(R"({"screens":[{"name":"screen0","x":0,"y":0,"width":1920,"height":1200,)"
                   R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
        file.commit();
    }
    return path;
}

} // namespace

ProgramRunner::ProgramRunner() : environment_(QProcessEnvironment::systemEnvironment())
{
    environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + virtualScreenConfig());
}

QString ProgramRunner::programPath() const
{
    return buildDir() + QStringLiteral("/bin/corvanta-ai");
}

int ProgramRunner::runToExit(const QStringList &arguments, int limitMs, QString *output)
{
    // A runtime folder of its own per run: the program is single-instance per runtime folder,
    // and tests running side by side must not hand over to each other.
    QTemporaryDir runtimeDir;
    QProcessEnvironment environment = environment_;
    if (!environment.contains(QStringLiteral("XDG_RUNTIME_DIR")) || !keepRuntimeDir_)
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(programPath(), arguments);
    const bool finished = process.waitForFinished(limitMs);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    *output = QString::fromUtf8(process.readAll());
    if (!finished)
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

bool ProgramRunner::parseFirstFrame(const QString &output, FirstFrameReport *report)
{
    static const QRegularExpression line(QStringLiteral(
        R"(first-frame monotonic_ns=\d+ x=(-?\d+) y=(-?\d+) width=(\d+) height=(\d+) min_width=(\d+) min_height=(\d+) title=(.*))"));
    const auto match = line.match(output);
    if (!match.hasMatch())
        return false;
    report->x = match.captured(1).toInt();
    report->y = match.captured(2).toInt();
    report->width = match.captured(3).toInt();
    report->height = match.captured(4).toInt();
    report->minWidth = match.captured(5).toInt();
    report->minHeight = match.captured(6).toInt();
    report->title = match.captured(7).trimmed();
    return true;
}
