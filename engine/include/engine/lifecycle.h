#pragma once

#include <QObject>

#include "engine/export.h"

namespace engine {

// Application lifecycle events for the application library. `resumed` fires when the
// application becomes active again after having been inactive, hidden or suspended.
class ENGINE_EXPORT Lifecycle : public QObject {
    Q_OBJECT
public:
    explicit Lifecycle(QObject *parent = nullptr);

signals:
    void resumed();

private:
    bool wasInactive_ = false;
};

} // namespace engine
