#include "cloud_call.h"

#include "backend_service.h"
#include "base/app_exception.h"
#include "cloud/models/json_reading.h"

namespace cloud_call {

using supabase::Json;

QCoro::Task<> guardSession()
{
    auto guard = BackendService::ensureValidSession();
    co_await std::move(guard);
}

QCoro::Task<Json> invokeFunction(QString name, Json body)
{
    auto call = BackendService::supabaseClient().functions().invoke(name, std::move(body));
    co_return co_await std::move(call);
}

QCoro::Task<Json> guardedFunction(QString name, Json body)
{
    auto guard = guardSession();
    co_await std::move(guard);
    auto call = invokeFunction(std::move(name), std::move(body));
    co_return co_await std::move(call);
}

QCoro::Task<Json> guardedRpc(QString name)
{
    auto guard = guardSession();
    co_await std::move(guard);
    auto call = BackendService::supabaseClient().rpc(std::move(name));
    co_return co_await std::move(call);
}

bool isSuccess(const Json &reply)
{
    return asJsonMap(reply).has_value() && flag(reply, "success");
}

std::optional<Json> payload(const Json &reply)
{
    return asJsonMap(jsonField(reply, "data"));
}

QString textOrEmpty(const Json &map, const char *key)
{
    return textOr(map, key, QString());
}

QString messageOr(const Json &reply, const QString &fallback)
{
    const QString message = textOrEmpty(reply, "message");
    return message.isEmpty() ? fallback : message;
}

void raiseRefusal(const Json &reply, const QString &fallback)
{
    throw AppException(messageOr(reply, fallback));
}

void requireSuccess(const Json &reply, const QString &fallback)
{
    if (!isSuccess(reply))
        raiseRefusal(reply, fallback);
}

} // namespace cloud_call
