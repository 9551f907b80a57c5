#include "sign_in_cancellation.h"

#include "engine/platform_exception.h"

bool isCancellationMessage(const QString &message)
{
    // "cancel" also covers "canceled" and "cancelled".
    return message.toLower().contains(QLatin1String("cancel")) || message.contains(QStringLiteral("취소"));
}

bool isCancelledPlatformError(const engine::PlatformException &error)
{
    return error.code() == "auth_session_cancelled"
           || isCancellationMessage(QString::fromStdString(error.message()));
}
