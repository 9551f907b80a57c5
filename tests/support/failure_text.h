#pragma once

#include <QString>

#include "await.h"
#include "engine/platform_exception.h"

// The text of the failure the task ends with (a host error's code, else the exception's
// text), or "no failure".
template <typename T>
QString failureOf(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const engine::PlatformException &error) {
        return QString::fromStdString(error.code());
    } catch (const std::exception &error) {
        return QString::fromStdString(error.what());
    }
    return QStringLiteral("no failure");
}
