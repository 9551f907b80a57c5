#include "first_frame_probe.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

#include <QImage>
#include <QQuickWindow>
#include <QTimer>

#include "log_categories.h"

namespace {

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct ProbeSettings {
    bool report = false;
    QString screenshot;
    bool quitAfter = false;
    int screenshotDelayMs = 0;
    int quitDelayMs = 0;
};

void onFirstFrame(QQuickWindow *window, long long swappedAt, const ProbeSettings &settings)
{
    if (settings.report) {
        const QRect g = window->geometry();
        std::printf("first-frame monotonic_ns=%lld x=%d y=%d width=%d height=%d min_width=%d min_height=%d title=%s\n",
                    swappedAt, g.x(), g.y(), g.width(), g.height(), window->minimumWidth(), window->minimumHeight(),
                    window->title().toUtf8().constData());
        std::fflush(stdout);
    }
    // The first frame is often a waiting view; a delay lets a person see a later screen.
    if (!settings.screenshot.isEmpty()) {
        QTimer::singleShot(settings.screenshotDelayMs, window,
                           [window, path = settings.screenshot]() {
                               if (!window->grabWindow().save(path))
                                   qCWarning(lcHost) << "the screenshot could not be written to" << path;
                           });
    }
    if (settings.quitAfter) {
        QTimer::singleShot(std::max(settings.screenshotDelayMs, settings.quitDelayMs), window,
                           [window]() { window->close(); });
    }
}

} // namespace

void installFirstFrameProbe(QQuickWindow *window)
{
    ProbeSettings settings;
    settings.report = qEnvironmentVariableIsSet("CORVANTA_FIRST_FRAME_REPORT");
    settings.screenshot = qEnvironmentVariable("CORVANTA_SCREENSHOT");
    settings.quitAfter = qEnvironmentVariableIsSet("CORVANTA_QUIT_AFTER_FIRST_FRAME");
    settings.screenshotDelayMs = qEnvironmentVariableIntValue("CORVANTA_SCREENSHOT_DELAY_MS");
    settings.quitDelayMs = qEnvironmentVariableIntValue("CORVANTA_QUIT_DELAY_MS");
    if (!settings.report && settings.screenshot.isEmpty() && !settings.quitAfter)
        return;

    // Where there is a render thread the frame is swapped there: take the time at the swap and
    // do the rest on the window's own thread. Single shot, since further frames can be swapped
    // before the first report has run.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window, settings]() {
            const long long swappedAt = monotonicNanoseconds();
            QMetaObject::invokeMethod(
                window, [window, swappedAt, settings]() { onFirstFrame(window, swappedAt, settings); },
                Qt::QueuedConnection);
        },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
}
