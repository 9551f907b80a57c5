#include "auth_session_call.h"

#include "app_host.h"
#include "base/failure_log.h"
#include "base/log_categories.h"
#include "base/with_timeout.h"
#include "engine/platform_exception.h"
#include "supabase/errors.h"

namespace {

const QString kAuthSessionChannel = QStringLiteral("corvanta.ai/auth_session");

QCoro::Task<> askHostToCancel()
{
    try {
        auto cancelling = app_host::channel(kAuthSessionChannel).call("cancelAuthSession");
        co_await std::move(cancelling);
        qCDebug(lcChannels) << "the host ended its browser sign-in session";
    } catch (const engine::MissingPluginException &) {
        // An older host: its session stays until it is answered or replaced.
        qCDebug(lcChannels) << "the host cannot cancel a browser sign-in session";
    } catch (...) {
        qCWarning(lcChannels) << "cancelling the browser sign-in session failed:"
                              << describeFailure(std::current_exception());
    }
}

} // namespace

QCoro::Task<QString> startAuthSession(QUrl address, QString callbackScheme, std::chrono::milliseconds limit)
{
    const engine::Value arguments = engine::ValueMap{
        {engine::Value("url"), engine::Value(address.toString(QUrl::FullyEncoded).toStdString())},
        {engine::Value("callbackScheme"), engine::Value(callbackScheme.toStdString())},
    };
    auto answering = awaitAuthSessionAnswer(app_host::channel(kAuthSessionChannel).call("startAuthSession", arguments),
                                            limit);
    co_return co_await std::move(answering);
}

QCoro::Task<QString> awaitAuthSessionAnswer(QCoro::Task<engine::Value> answer, std::chrono::milliseconds limit)
{
    engine::Value value;
    try {
        auto waiting = withTimeout(std::move(answer), limit);
        value = co_await std::move(waiting);
    } catch (const TimeoutException &) {
        qCWarning(lcChannels) << "no browser sign-in answer within" << limit.count() << "ms";
        cancelAuthSession();
        throw supabase::AuthException(kSignInAbandoned);
    }
    const std::string *url = value.asString();
    if (!url || url->empty())
        throw supabase::AuthException("로그인 결과를 받지 못했습니다.");
    co_return QString::fromStdString(*url);
}

void cancelAuthSession()
{
    askHostToCancel();
}
