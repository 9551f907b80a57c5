#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include "supabase/json.h"

namespace supabase::detail {

class Transport;

// POST /rest/v1/rpc/<name> with params as the JSON body ({} when null); the decoded answer.
// Lives with the table reads because it shares their request and error handling.
QCoro::Task<Json> rpc(Transport &transport, QString name, Json params);

} // namespace supabase::detail
