#include "engine/lifecycle.h"

#include <QGuiApplication>

namespace engine {

Lifecycle::Lifecycle(QObject *parent) : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
            if (wasInactive_)
                emit resumed();
            wasInactive_ = false;
        } else {
            wasInactive_ = true;
        }
    });
}

} // namespace engine
