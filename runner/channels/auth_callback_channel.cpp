#include "auth_callback_channel.h"

#include "app_delegate.h"

engine::MethodCallHandler authCallbackChannelHandler()
{
    return [](const engine::MethodCall &call, const engine::MethodResult &result) {
        if (call.method != "takePendingAuthCallbackUrls") {
            result.notImplemented();
            return;
        }
        QStringList taken;
        taken.swap(AppDelegate::pendingAuthCallbackUrls());
        engine::ValueList urls;
        urls.reserve(taken.size());
        for (const QString &url : std::as_const(taken))
            urls.emplace_back(url.toStdString());
        result.success(engine::Value(std::move(urls)));
    };
}
