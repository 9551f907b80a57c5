#include "frame_probe.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace {

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct ProbeSettings {
    bool report = false;
    QString mark;
    bool frameLog = false;
    QString focusItem;
    QString screenshot;
    bool quitAfter = false;
    int screenshotDelayMs = 0;
    int quitDelayMs = 0;

    static ProbeSettings fromEnvironment()
    {
        ProbeSettings s;
        s.report = qEnvironmentVariableIsSet("CORVANTA_FIRST_FRAME_REPORT");
        s.mark = qEnvironmentVariable("CORVANTA_FRAME_MARK");
        s.frameLog = qEnvironmentVariableIsSet("CORVANTA_FRAME_LOG");
        s.focusItem = qEnvironmentVariable("CORVANTA_FOCUS_ITEM");
        s.screenshot = qEnvironmentVariable("CORVANTA_SCREENSHOT");
        s.quitAfter = qEnvironmentVariableIsSet("CORVANTA_QUIT_AFTER_FIRST_FRAME");
        s.screenshotDelayMs = qEnvironmentVariableIntValue("CORVANTA_SCREENSHOT_DELAY_MS");
        s.quitDelayMs = qEnvironmentVariableIntValue("CORVANTA_QUIT_DELAY_MS");
        return s;
    }

    bool anything() const
    {
        return report || !mark.isEmpty() || frameLog || !focusItem.isEmpty() || !screenshot.isEmpty() || quitAfter;
    }
};

// Shared between the render thread, which sees frames being synchronised and swapped, and
// the window's thread, which acts on them.
struct ProbeState {
    ProbeSettings settings;
    std::atomic<bool> firstFrameSeen{false};
    std::atomic<bool> markInFrame{false};
    std::atomic<bool> markSeen{false};
};

// A drawn item: visible, not fully transparent, and so are all of its ancestors.
QQuickItem *findDrawnItem(QQuickItem *item, const QString &name)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return nullptr;
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findDrawnItem(child, name))
            return found;
    }
    return nullptr;
}

void reportFirstFrame(QQuickWindow *window, long long swappedAt)
{
    const QRect g = window->geometry();
    std::printf("first-frame monotonic_ns=%lld x=%d y=%d width=%d height=%d min_width=%d min_height=%d title=%s\n",
                swappedAt, g.x(), g.y(), g.width(), g.height(), window->minimumWidth(), window->minimumHeight(),
                window->title().toUtf8().constData());
    std::fflush(stdout);
}

// The frame the run waits for (the marked one, else the first) has been swapped.
void onAwaitedFrame(QQuickWindow *window, const ProbeSettings &settings)
{
    if (!settings.focusItem.isEmpty()) {
        if (QQuickItem *item = findDrawnItem(window->contentItem(), settings.focusItem))
            item->forceActiveFocus(Qt::OtherFocusReason);
        else
            std::fprintf(stderr, "frame probe: no item named %s to focus\n", qPrintable(settings.focusItem));
    }
    // A delay lets a person see a later screen.
    if (!settings.screenshot.isEmpty()) {
        QTimer::singleShot(settings.screenshotDelayMs, window,
                           [window, path = settings.screenshot]() { window->grabWindow().save(path); });
    }
    if (settings.quitAfter) {
        QTimer::singleShot(std::max(settings.screenshotDelayMs, settings.quitDelayMs), window,
                           [window]() { window->close(); });
    }
}

// Runs where the frame was swapped: the render thread, if there is one.
void onFrameSwapped(QQuickWindow *window, const std::shared_ptr<ProbeState> &state)
{
    const long long swappedAt = monotonicNanoseconds();
    const ProbeSettings &settings = state->settings;
    if (settings.frameLog) {
        std::printf("frame-swapped monotonic_ns=%lld\n", swappedAt);
        std::fflush(stdout);
    }
    const bool first = !state->firstFrameSeen.exchange(true);
    if (first && settings.report) {
        QMetaObject::invokeMethod(window, [window, swappedAt]() { reportFirstFrame(window, swappedAt); },
                                  Qt::QueuedConnection);
    }
    bool awaited = first && settings.mark.isEmpty();
    if (state->markInFrame.load() && !state->markSeen.exchange(true)) {
        std::printf("frame-mark name=%s monotonic_ns=%lld\n", qPrintable(settings.mark), swappedAt);
        std::fflush(stdout);
        awaited = true;
    }
    if (awaited) {
        QMetaObject::invokeMethod(window, [window, state]() { onAwaitedFrame(window, state->settings); },
                                  Qt::QueuedConnection);
    }
}

} // namespace

void installFrameProbe(QQuickWindow *window)
{
    auto state = std::make_shared<ProbeState>();
    state->settings = ProbeSettings::fromEnvironment();
    if (!state->settings.anything())
        return;

    // Where there is a render thread, frames are synchronised and swapped there; the window's
    // thread is blocked while a frame is synchronised, so the item tree can be read then.
    if (!state->settings.mark.isEmpty()) {
        QObject::connect(
            window, &QQuickWindow::afterSynchronizing, window,
            [window, state]() {
                if (!state->markInFrame.load() && findDrawnItem(window->contentItem(), state->settings.mark))
                    state->markInFrame.store(true);
            },
            Qt::DirectConnection);
    }
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [window, state]() { onFrameSwapped(window, state); },
        Qt::DirectConnection);
}
