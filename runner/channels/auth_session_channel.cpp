#include "auth_session_channel.h"

#include <optional>

#include "app_delegate.h"
#include "engine/web_address.h"
#include "log_categories.h"

namespace {

struct SessionArguments {
    QUrl url;
    QString callbackScheme;
};

// The address goes to the desktop's opener, which would also open local files or run
// handlers for other schemes: only web addresses are accepted.
std::optional<SessionArguments> readArguments(const engine::Value &arguments)
{
    const engine::ValueMap *map = arguments.asMap();
    if (!map)
        return std::nullopt;
    const std::string *url = nullptr;
    const std::string *scheme = nullptr;
    for (const auto &[key, value] : *map) {
        if (!key.isString() || !value.isString())
            return std::nullopt;
        if (*key.asString() == "url")
            url = value.asString();
        else if (*key.asString() == "callbackScheme")
            scheme = value.asString();
    }
    if (!url || !scheme || scheme->empty())
        return std::nullopt;
    const QString address = QString::fromStdString(*url);
    if (!engine::isWebAddress(address))
        return std::nullopt;
    return SessionArguments{QUrl(address, QUrl::StrictMode), QString::fromStdString(*scheme)};
}

void startAuthSession(const engine::MethodCall &call, const engine::MethodResult &result,
                      const BrowserAuthSession::Launcher &launcher)
{
    const std::optional<SessionArguments> args = readArguments(call.arguments);
    AppDelegate *delegate = AppDelegate::shared();
    if (!args || !delegate) {
        qCDebug(lcHostChannels) << "startAuthSession refused: arguments or delegate missing";
        result.error("invalid_auth_session_args", "로그인 정보를 확인하지 못했습니다.");
        return;
    }
    // A session still waiting is replaced; its call stays unanswered (the caller's own time
    // limit ends it), as the application never runs two at once.
    delegate->authSession = std::make_unique<BrowserAuthSession>(
        args->url, args->callbackScheme,
        [result](const QString &callbackUrl) { result.success(engine::Value(callbackUrl.toStdString())); },
        [result] { result.error("cancelled", "로그인이 취소되었습니다."); });
    if (!delegate->authSession->start(launcher)) {
        delegate->authSession.reset();
        result.error("auth_session_start_failed", "로그인 창을 열지 못했습니다.");
    }
}

// The application stopped waiting (its time limit, or the page closed): the session ends, so
// that the next URL of the scheme is not taken for its answer.
void cancelAuthSession(const engine::MethodResult &result)
{
    AppDelegate *delegate = AppDelegate::shared();
    if (delegate && delegate->authSession) {
        // Cleared before answering, so that the answer may start the next session.
        const std::unique_ptr<BrowserAuthSession> cancelled = std::move(delegate->authSession);
        cancelled->cancel();
    }
    result.success();
}

} // namespace

engine::MethodCallHandler authSessionChannelHandler(BrowserAuthSession::Launcher launcher)
{
    return [launcher = std::move(launcher)](const engine::MethodCall &call, const engine::MethodResult &result) {
        if (call.method == "startAuthSession")
            startAuthSession(call, result, launcher);
        else if (call.method == "cancelAuthSession")
            cancelAuthSession(result);
        else
            result.notImplemented();
    };
}
