#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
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
// "Authorization: Bearer <current access token, or the public key when signed out>". A request
// has no time limit as a whole; one that neither sends nor receives a byte for stallLimit()
// fails as a network failure.
class Client {
public:
    // Long enough for any server that still works, and longer than the limits pages set on
    // their own calls (the sign-in page's 35 s), so that those still speak first. It ends
    // only what would otherwise wait for ever: a server that took the connection and went
    // quiet, a dead proxy, a half-open network.
    static constexpr std::chrono::milliseconds defaultStallLimit{60'000};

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

    std::chrono::milliseconds stallLimit() const;
    // Applies to requests sent from now on.
    void setStallLimit(std::chrono::milliseconds limit);

private:
    std::unique_ptr<detail::Transport> transport_;
    Auth auth_;
    Functions functions_;
    Storage storage_;
};

} // namespace supabase
