#include "delayed_call.h"

#include <QTimer>

namespace {

class TimerCall final : public DelayedCall {
public:
    TimerCall(std::chrono::milliseconds delay, std::function<void()> action)
    {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(action));
        timer_.start(delay);
    }

private:
    QTimer timer_;
};

} // namespace

std::unique_ptr<DelayedCall> scheduleOnTimer(std::chrono::milliseconds delay, std::function<void()> action)
{
    return std::make_unique<TimerCall>(delay, std::move(action));
}
