#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include "supabase/json.h"

namespace supabase {

namespace detail {
class Transport;
}

// Edge functions (POST /functions/v1/<name>), reached as Client::functions().
class Functions {
public:
    explicit Functions(detail::Transport &transport);

    // Sends body as JSON (no body at all when it is null) and answers the decoded reply for a
    // status in 200..299: JSON when it parses, else the text as a JSON string, null when
    // empty. Other statuses fail with FunctionException carrying the body decoded the same
    // way; no answer at all fails with NetworkException.
    QCoro::Task<Json> invoke(QString name, Json body = nullptr);

private:
    detail::Transport &transport_;
};

} // namespace supabase
