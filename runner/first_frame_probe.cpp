#include "first_frame_probe.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

#include <QImage>
#include <QQuickWindow>
#include <QTimer>

namespace {

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

void installFirstFrameProbe(QQuickWindow *window)
{
    const bool report = qEnvironmentVariableIsSet("CORVANTA_FIRST_FRAME_REPORT");
    const QString screenshot = qEnvironmentVariable("CORVANTA_SCREENSHOT");
    const bool quitAfter = qEnvironmentVariableIsSet("CORVANTA_QUIT_AFTER_FIRST_FRAME");
    const int delayMs = qEnvironmentVariableIntValue("CORVANTA_SCREENSHOT_DELAY_MS");
    const int quitDelayMs = qEnvironmentVariableIntValue("CORVANTA_QUIT_DELAY_MS");
    if (!report && screenshot.isEmpty() && !quitAfter)
        return;

    auto *connection = new QMetaObject::Connection;
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [=]() {
        QObject::disconnect(*connection);
        delete connection;
        if (report) {
            const QRect g = window->geometry();
            std::printf("first-frame monotonic_ns=%lld x=%d y=%d width=%d height=%d min_width=%d min_height=%d title=%s\n",
                        monotonicNanoseconds(), g.x(), g.y(), g.width(), g.height(), window->minimumWidth(),
                        window->minimumHeight(), window->title().toUtf8().constData());
            std::fflush(stdout);
        }
        // The first frame is often a waiting view; a delay lets a person see a later screen.
        QTimer::singleShot(delayMs, window, [=]() {
            if (!screenshot.isEmpty())
                window->grabWindow().save(screenshot);
        });
        if (quitAfter)
            QTimer::singleShot(std::max(delayMs, quitDelayMs), window, [window]() { window->close(); });
    });
}
