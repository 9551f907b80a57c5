#pragma once

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Starts the real corvanta-ai program headless on a 1920 × 1200 virtual screen and reads
// what the preloaded frame probe reports.
struct FirstFrameReport {
    int x = 0, y = 0, width = 0, height = 0, minWidth = 0, minHeight = 0;
    QString title;
};

class ProgramRunner {
public:
    ProgramRunner();

    QString programPath() const;
    QProcessEnvironment &environment() { return environment_; }

    // Runs the program until it exits (or the limit passes, which is a failure). Returns the exit code.
    int runToExit(const QStringList &arguments, int limitMs, QString *output);

    // Runs share the caller's XDG_RUNTIME_DIR (and so one running instance) only when asked.
    void shareRuntimeDir() { keepRuntimeDir_ = true; }
    // Runs with the frame probe of the build preloaded (the program itself has none), so that
    // its CORVANTA_* variables report frames, take screenshots and close the window.
    void preloadFrameProbe();

    static bool parseFirstFrame(const QString &output, FirstFrameReport *report);

private:
    QProcessEnvironment environment_;
    bool keepRuntimeDir_ = false;
};
