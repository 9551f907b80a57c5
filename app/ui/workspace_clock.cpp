#include "workspace_clock.h"

#include <QTimer>

namespace {

class SystemClock : public WorkspaceClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }

    std::unique_ptr<QObject> every(std::chrono::milliseconds interval, std::function<void()> onTick) override
    {
        auto timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(interval);
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(onTick));
        timer->start();
        return timer;
    }
};

} // namespace

std::shared_ptr<WorkspaceClock> systemWorkspaceClock()
{
    static const auto clock = std::make_shared<SystemClock>();
    return clock;
}
