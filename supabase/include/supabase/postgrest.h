#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>
#include <vector>

#include "supabase/json.h"

namespace supabase {

namespace detail {
class Transport;
}

// A read of one table (GET /rest/v1/<table>), built by Client::from(). The modifiers return
// the builder so that calls chain; execute() and maybeSingle() copy what they need, so the
// builder may go away while they run. Failures: PostgrestException for an answer outside
// 200..299 or of the wrong shape, NetworkException when no answer comes.
class QueryBuilder {
public:
    QueryBuilder(detail::Transport &transport, QString table);

    // The column list; white space outside double quotes is dropped, as the server expects.
    QueryBuilder &select(const QString &columns = QStringLiteral("*"));
    // column=eq.value
    QueryBuilder &eq(const QString &column, const QString &value);
    // Adds one ordering term: column.asc|desc.nullsfirst|nullslast. Terms go into one
    // "order" parameter in the order they were added.
    QueryBuilder &order(const QString &column, bool ascending = false, bool nullsFirst = false);
    QueryBuilder &limit(int count);

    // The rows (a JSON array; an empty answer is an empty array).
    QCoro::Task<Json> execute() const;
    // The one row (a JSON object) or null when there is none; more than one row fails with
    // code "PGRST116".
    QCoro::Task<Json> maybeSingle() const;

private:
    QUrl url() const;

    detail::Transport &transport_;
    QString table_;
    std::optional<QString> columns_;
    std::vector<std::pair<QString, QString>> filters_;
    QStringList order_;
    std::optional<int> limit_;
};

} // namespace supabase
