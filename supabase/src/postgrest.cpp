#include "supabase/postgrest.h"

#include "supabase/errors.h"
#include "decode_aside.h"
#include "rpc.h"
#include "transport.h"

namespace supabase {

using detail::Method;

namespace {

// body: the answer's body as decodeBody gives it.
PostgrestException refusal(const detail::HttpResponse &response, const Json &body)
{
    if (body.is_object()) {
        return PostgrestException(
            detail::firstText(body, {"message"}).value_or(response.reasonPhrase), detail::textOf(body.value("code", Json())),
            detail::textOf(body.value("details", Json())), detail::textOf(body.value("hint", Json())));
    }
    std::string text = detail::textOf(body);
    return PostgrestException(text.empty() ? response.reasonPhrase : text, std::to_string(response.status),
                              response.reasonPhrase);
}

// body: the JSON request body; none sends a GET.
QCoro::Task<Json> send(detail::Transport &transport, QUrl url, std::optional<Json> body)
{
    QNetworkRequest request = transport.request(url);
    Method method = Method::Get;
    QByteArray payload;
    if (body) {
        method = Method::Post;
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        payload = detail::jsonBytes(*body);
    }
    // Named arguments only: g++ 12 mishandles temporaries inside co_await expressions.
    const detail::HttpResponse response = co_await transport.send(method, request, payload);
    if (!response.ok()) {
        auto decoding = detail::decodeBodyAside(response.body);
        const Json body = co_await std::move(decoding);
        throw refusal(response, body);
    }
    if (response.body.trimmed().isEmpty())
        co_return Json(nullptr);
    auto parsing = detail::parseJsonAside(response.body);
    Json decoded = co_await std::move(parsing);
    // The database interface answers JSON only: other text is a broken answer, not a value.
    if (decoded.is_discarded())
        throw PostgrestException("Invalid response: the answer is not JSON");
    co_return decoded;
}

QCoro::Task<Json> readRows(detail::Transport &transport, QUrl url)
{
    std::optional<Json> noBody;
    Json rows = co_await send(transport, url, noBody);
    // A read always answers an array, [] when nothing matches: no body at all is a broken answer.
    if (!rows.is_array())
        throw PostgrestException("Invalid response: expected a JSON array of rows");
    co_return rows;
}

QCoro::Task<Json> readOne(detail::Transport &transport, QUrl url)
{
    const Json rows = co_await readRows(transport, url);
    if (rows.size() > 1) {
        throw PostgrestException("JSON object requested, multiple (or no) rows returned", "PGRST116",
                                 "Results contain " + std::to_string(rows.size()) +
                                     " rows, application/vnd.pgrst.object+json requires 1 row");
    }
    co_return rows.empty() ? Json(nullptr) : rows.front();
}

QString withoutSpaces(const QString &columns)
{
    QString out;
    bool quoted = false;
    for (const QChar c : columns) {
        if (c.isSpace() && !quoted)
            continue;
        if (c == u'"')
            quoted = !quoted;
        out += c;
    }
    return out;
}

} // namespace

QueryBuilder::QueryBuilder(detail::Transport &transport, QString table) : transport_(transport), table_(std::move(table)) {}

QueryBuilder &QueryBuilder::select(const QString &columns)
{
    columns_ = withoutSpaces(columns);
    return *this;
}

QueryBuilder &QueryBuilder::eq(const QString &column, const QString &value)
{
    filters_.emplace_back(column, QStringLiteral("eq.") + value);
    return *this;
}

QueryBuilder &QueryBuilder::order(const QString &column, bool ascending, bool nullsFirst)
{
    order_ << column + (ascending ? QStringLiteral(".asc") : QStringLiteral(".desc")) +
                  (nullsFirst ? QStringLiteral(".nullsfirst") : QStringLiteral(".nullslast"));
    return *this;
}

QueryBuilder &QueryBuilder::limit(int count)
{
    limit_ = count;
    return *this;
}

QUrl QueryBuilder::url() const
{
    detail::QueryItems query;
    if (columns_)
        query.emplace_back(QStringLiteral("select"), *columns_);
    for (const auto &filter : filters_)
        query.push_back(filter);
    if (!order_.isEmpty())
        query.emplace_back(QStringLiteral("order"), order_.join(u','));
    if (limit_)
        query.emplace_back(QStringLiteral("limit"), QString::number(*limit_));
    return transport_.endpoint("/rest/v1/" + detail::encodePath(table_), query);
}

QCoro::Task<Json> QueryBuilder::execute() const
{
    return readRows(transport_, url());
}

QCoro::Task<Json> QueryBuilder::maybeSingle() const
{
    return readOne(transport_, url());
}

QCoro::Task<Json> detail::rpc(Transport &transport, QString name, Json params)
{
    const QUrl url = transport.endpoint("/rest/v1/rpc/" + encodePath(name));
    std::optional<Json> body = params.is_null() ? Json::object() : std::move(params);
    co_return co_await send(transport, url, std::move(body));
}

} // namespace supabase
