#include "supabase/client.h"

#include "rpc.h"
#include "transport.h"

namespace supabase {

Client::Client(const QString &url, const QString &anonKey)
    : transport_(std::make_unique<detail::Transport>(url, anonKey)), auth_(*transport_), functions_(*transport_),
      storage_(*transport_)
{
    transport_->setStallLimit(defaultStallLimit);
}

Client::~Client() = default;

QueryBuilder Client::from(const QString &table)
{
    return QueryBuilder(*transport_, table);
}

QCoro::Task<Json> Client::rpc(QString name, Json params)
{
    return detail::rpc(*transport_, std::move(name), std::move(params));
}

std::chrono::milliseconds Client::stallLimit() const
{
    return transport_->stallLimit();
}

void Client::setStallLimit(std::chrono::milliseconds limit)
{
    transport_->setStallLimit(limit);
}

} // namespace supabase
