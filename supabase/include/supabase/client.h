#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

#include "supabase/auth.h"
#include "supabase/errors.h"
#include "supabase/functions.h"
#include "supabase/json.h"
#include "supabase/postgrest.h"
#include "supabase/session.h"
#include "supabase/storage.h"
#include "supabase/user.h"

namespace supabase {

// The client of one cloud project. Create it on the thread that runs the Qt event loop and
// keep it for as long as requests may run. Every request carries "apikey: <public key>" and
// "Authorization: Bearer <current access token, or the public key when signed out>". No
// request has a time limit of its own.
class Client {
public:
    // url: the project address ("https://<ref>.example.co"); anonKey: its public key.
    Client(const QString &url, const QString &anonKey);
    ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    Auth &auth() { return auth_; }
    Functions &functions() { return functions_; }
    Storage &storage() { return storage_; }

    // A read of the table in the "public" schema.
    QueryBuilder from(const QString &table);

    // A database function: POST /rest/v1/rpc/<name> with params (a JSON object, or null for
    // none); answers the decoded reply (null when empty). Failures as for QueryBuilder.
    QCoro::Task<Json> rpc(QString name, Json params = nullptr);

private:
    std::unique_ptr<detail::Transport> transport_;
    Auth auth_;
    Functions functions_;
    Storage storage_;
};

} // namespace supabase
