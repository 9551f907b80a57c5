// The frame probe: a library that benchmarks and tests preload into a Qt Quick program
// (LD_PRELOAD=lib/libcorvanta-frame-probe.so) to observe it from outside; the installed program
// carries none of it. It watches the first Qt Quick window shown, and does nothing unless its
// environment variables are set:
//   CORVANTA_FIRST_FRAME_REPORT=1  print one line about the first drawn frame to stdout
//                                  (monotonic time, geometry, minimum size, title)
//   CORVANTA_FRAME_MARK=name[,name...]  print one line with the monotonic time of the first
//                                  frame drawn while a visible item of that objectName is in
//                                  the window; several names are waited for in turn, each
//                                  after the one before. Focus and keys wait for the first
//                                  marked frame, the screenshot and closing for the last
//   CORVANTA_FRAME_LOG=1           print the monotonic time of every swapped frame
//   CORVANTA_FOCUS_ITEM=name       give the item of that objectName the keyboard focus
//   CORVANTA_KEYS=text             then type the text into the focused item, a newline as
//                                  Return, and print the time just before the last key
//   CORVANTA_SCREENSHOT=path.png   save the window as a PNG
//   CORVANTA_QUIT_AFTER_FIRST_FRAME=1  close the window afterwards
//   CORVANTA_SCREENSHOT_DELAY_MS=N  take the screenshot N ms after the frame
//   CORVANTA_QUIT_DELAY_MS=N   close no earlier than N ms after the frame

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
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
    // Waited for in this order, each after the one before.
    QStringList marks;
    bool frameLog = false;
    QString focusItem;
    QString keys;
    QString screenshot;
    bool quitAfter = false;
    int screenshotDelayMs = 0;
    int quitDelayMs = 0;

    static ProbeSettings fromEnvironment()
    {
        ProbeSettings s;
        s.report = qEnvironmentVariableIsSet("CORVANTA_FIRST_FRAME_REPORT");
        s.marks = qEnvironmentVariable("CORVANTA_FRAME_MARK").split(QLatin1Char(','), Qt::SkipEmptyParts);
        s.frameLog = qEnvironmentVariableIsSet("CORVANTA_FRAME_LOG");
        s.focusItem = qEnvironmentVariable("CORVANTA_FOCUS_ITEM");
        s.keys = qEnvironmentVariable("CORVANTA_KEYS");
        s.screenshot = qEnvironmentVariable("CORVANTA_SCREENSHOT");
        s.quitAfter = qEnvironmentVariableIsSet("CORVANTA_QUIT_AFTER_FIRST_FRAME");
        s.screenshotDelayMs = qEnvironmentVariableIntValue("CORVANTA_SCREENSHOT_DELAY_MS");
        s.quitDelayMs = qEnvironmentVariableIntValue("CORVANTA_QUIT_DELAY_MS");
        return s;
    }

    bool anything() const
    {
        return report || !marks.isEmpty() || frameLog || !focusItem.isEmpty() || !keys.isEmpty() || !screenshot.isEmpty()
            || quitAfter;
    }
};

// Shared between the render thread, which sees frames being synchronised and swapped, and
// the window's thread, which acts on them.
struct ProbeState {
    ProbeSettings settings;
    std::atomic<bool> firstFrameSeen{false};
    // The mark being waited for (an index into settings.marks), and how many marks from it on
    // the frame being synchronised shows.
    std::atomic<int> nextMark{0};
    std::atomic<int> marksInFrame{0};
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

void sendKey(QQuickWindow *window, QChar character)
{
    const bool isReturn = character == QLatin1Char('\n');
    const int key = isReturn ? int(Qt::Key_Return) : int(character.toUpper().unicode());
    const QString text = isReturn ? QStringLiteral("\r") : QString(character);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &release);
}

// Types the keys into whatever has the focus, one press and release each; the time printed
// is taken just before the last key, the one that submits a form.
void typeKeys(QQuickWindow *window, const QString &keys)
{
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i == keys.size() - 1) {
            std::printf("keys-sent monotonic_ns=%lld\n", monotonicNanoseconds());
            std::fflush(stdout);
        }
        sendKey(window, keys[i]);
    }
}

// The first marked frame (or, with no mark, the first frame) has been swapped.
void onFirstAwaitedFrame(QQuickWindow *window, const ProbeSettings &settings)
{
    if (!settings.focusItem.isEmpty()) {
        if (QQuickItem *item = findDrawnItem(window->contentItem(), settings.focusItem))
            item->forceActiveFocus(Qt::OtherFocusReason);
        else
            std::fprintf(stderr, "frame probe: no item named %s to focus\n", qPrintable(settings.focusItem));
    }
    if (!settings.keys.isEmpty())
        typeKeys(window, settings.keys);
}

// The last marked frame (or, with no mark, the first frame) has been swapped.
void onLastAwaitedFrame(QQuickWindow *window, const ProbeSettings &settings)
{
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
    const qsizetype markCount = settings.marks.size();
    bool firstAwaited = first && markCount == 0;
    bool lastAwaited = firstAwaited;
    const int shown = state->marksInFrame.exchange(0);
    const int next = state->nextMark.fetch_add(shown);
    for (int i = next; i < next + shown; ++i) {
        std::printf("frame-mark name=%s monotonic_ns=%lld\n", qPrintable(settings.marks[i]), swappedAt);
        std::fflush(stdout);
        firstAwaited = firstAwaited || i == 0;
        lastAwaited = lastAwaited || i == markCount - 1;
    }
    if (firstAwaited || lastAwaited) {
        QMetaObject::invokeMethod(
            window,
            [window, state, firstAwaited, lastAwaited]() {
                if (firstAwaited)
                    onFirstAwaitedFrame(window, state->settings);
                if (lastAwaited)
                    onLastAwaitedFrame(window, state->settings);
            },
            Qt::QueuedConnection);
    }
}

void installFrameProbe(QQuickWindow *window)
{
    auto state = std::make_shared<ProbeState>();
    state->settings = ProbeSettings::fromEnvironment();
    if (!state->settings.anything())
        return;

    // Where there is a render thread, frames are synchronised and swapped there; the window's
    // thread is blocked while a frame is synchronised, so the item tree can be read then.
    if (!state->settings.marks.isEmpty()) {
        QObject::connect(
            window, &QQuickWindow::afterSynchronizing, window,
            [window, state]() {
                const QStringList &marks = state->settings.marks;
                int shown = 0;
                for (int i = state->nextMark.load(); i < marks.size(); ++i, ++shown) {
                    if (!findDrawnItem(window->contentItem(), marks[i]))
                        break;
                }
                state->marksInFrame.store(shown);
            },
            Qt::DirectConnection);
    }
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [window, state]() { onFrameSwapped(window, state); },
        Qt::DirectConnection);
}

// A window's show event is sent before the window is exposed, so before its first frame.
class FirstWindowWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !installed_) {
            if (auto *window = qobject_cast<QQuickWindow *>(watched)) {
                installed_ = true;
                installFrameProbe(window);
                QCoreApplication::instance()->removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }

private:
    bool installed_ = false;
};

void watchForFirstWindow()
{
    if (!ProbeSettings::fromEnvironment().anything())
        return;
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new FirstWindowWatch(application));
}

} // namespace

// Runs as the program's application object is made.
Q_COREAPP_STARTUP_FUNCTION(watchForFirstWindow)
