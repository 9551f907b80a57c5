#include "table_routes.h"

#include "caller.h"
#include "cloud.h"
#include "http.h"

#include <charconv>
#include <vector>

namespace localcloud {
namespace {

using http::Service;

enum class ColumnType { Text, Integer, Boolean };

struct Column {
    const char *name;
    ColumnType type;
};

struct Table {
    const char *name;
    const char *ownerColumn;
    std::vector<Column> columns;
};

// Table and column names below are the only identifiers that ever reach SQL text; every
// value from the request is bound.
const std::vector<Table> &tables()
{
    using T = ColumnType;
    static const std::vector<Table> all = {
        {"user_profiles", "id",
         {{"id", T::Text}, {"email", T::Text}, {"display_name", T::Text}, {"avatar_url", T::Text},
          {"created_at", T::Text}, {"updated_at", T::Text}}},
        {"cloud_recording_objects", "user_id",
         {{"id", T::Text}, {"user_id", T::Text}, {"object_type", T::Text}, {"file_name", T::Text},
          {"size_bytes", T::Integer}, {"duration_ms", T::Integer}, {"content_type", T::Text}, {"status", T::Text},
          {"recorded_at", T::Text}, {"created_at", T::Text}, {"uploaded_at", T::Text}}},
        {"cloud_recording_ai_results", "user_id",
         {{"recording_id", T::Text}, {"user_id", T::Text}, {"status", T::Text}, {"transcript_count", T::Integer},
          {"summary_count", T::Integer}, {"has_mindmap", T::Boolean}, {"created_at", T::Text},
          {"updated_at", T::Text}}},
    };
    return all;
}

const Column *findColumn(const Table &table, const std::string &name)
{
    for (const auto &column : table.columns)
        if (name == column.name)
            return &column;
    return nullptr;
}

std::string trim(const std::string &text)
{
    const auto begin = text.find_first_not_of(' ');
    return begin == std::string::npos ? std::string() : text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

std::vector<std::string> splitCommas(const std::string &text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        parts.push_back(trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

struct BadQuery {
    int status;
    std::string code;
    std::string message;
};

std::optional<std::int64_t> parseCount(const std::string &text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

Database::Param filterValue(const Column &column, const std::string &text)
{
    switch (column.type) {
    case ColumnType::Integer: {
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty())
            return value;
        throw BadQuery{400, "22P02", "invalid input syntax for type bigint: \"" + text + "\""};
    }
    case ColumnType::Boolean:
        if (text == "true" || text == "false")
            return text == "true";
        throw BadQuery{400, "22P02", "invalid input syntax for type boolean: \"" + text + "\""};
    case ColumnType::Text:
        break;
    }
    return text;
}

struct Query {
    std::string sql;
    std::vector<Database::Param> params;
    std::vector<const Column *> selected;
};

Query buildQuery(const Table &table, const httplib::Request &req, const Caller &caller)
{
    Query query;
    const auto pairs = http::queryPairs(req);
    std::string select = "*";
    for (const auto &[key, value] : pairs)
        if (key == "select")
            select = value;
    for (const auto &name : splitCommas(select)) {
        if (name == "*") {
            for (const auto &column : table.columns)
                query.selected.push_back(&column);
        } else if (const Column *column = findColumn(table, name)) {
            query.selected.push_back(column);
        } else {
            throw BadQuery{400, "42703", "column " + std::string(table.name) + "." + name + " does not exist"};
        }
    }

    std::string columns;
    for (const Column *column : query.selected)
        columns += (columns.empty() ? "\"" : ", \"") + std::string(column->name) + "\"";
    query.sql = "SELECT " + columns + " FROM " + table.name + " WHERE " + table.ownerColumn + " = ?";
    query.params.emplace_back(caller.isUser() ? caller.userId : std::string());

    std::string order;
    std::optional<std::int64_t> limit, offset;
    for (const auto &[key, value] : pairs) {
        if (key == "select")
            continue;
        if (key == "limit" || key == "offset") {
            const auto count = parseCount(value);
            if (!count)
                throw BadQuery{400, "PGRST100", "\"" + value + "\" is not a valid " + key};
            (key == "limit" ? limit : offset) = count;
            continue;
        }
        if (key == "order") {
            for (const auto &term : splitCommas(value)) {
                const auto dot = term.find('.');
                const Column *column = findColumn(table, term.substr(0, dot));
                std::string rest = dot == std::string::npos ? std::string() : term.substr(dot);
                std::string direction = " ASC", nulls;
                if (rest.rfind(".desc", 0) == 0 || rest.rfind(".asc", 0) == 0) {
                    direction = rest.rfind(".desc", 0) == 0 ? " DESC" : " ASC";
                    rest = rest.substr(direction == " DESC" ? 5 : 4);
                }
                if (rest == ".nullslast")
                    nulls = " NULLS LAST";
                else if (rest == ".nullsfirst")
                    nulls = " NULLS FIRST";
                else if (!rest.empty())
                    column = nullptr;
                if (!column)
                    throw BadQuery{400, "PGRST100", "failed to parse order (" + term + ")"};
                order += (order.empty() ? " ORDER BY \"" : ", \"") + std::string(column->name) + "\"" + direction + nulls;
            }
            continue;
        }
        const Column *column = findColumn(table, key);
        if (!column)
            throw BadQuery{400, "42703", "column " + std::string(table.name) + "." + key + " does not exist"};
        const std::string quoted = "\"" + std::string(column->name) + "\"";
        if (value.rfind("eq.", 0) == 0) {
            query.sql += " AND " + quoted + " = ?";
            query.params.push_back(filterValue(*column, value.substr(3)));
        } else if (value.rfind("neq.", 0) == 0) {
            query.sql += " AND " + quoted + " IS NOT ?";
            query.params.push_back(filterValue(*column, value.substr(4)));
        } else if (value == "is.null" || value == "not.is.null") {
            query.sql += " AND " + quoted + (value == "is.null" ? " IS NULL" : " IS NOT NULL");
        } else {
            throw BadQuery{400, "PGRST100", "failed to parse filter (" + value + ")"};
        }
    }
    query.sql += order;
    query.sql += " LIMIT ? OFFSET ?";
    query.params.emplace_back(limit ? *limit : std::int64_t{-1});
    query.params.emplace_back(offset ? *offset : std::int64_t{0});
    return query;
}

Json rowJson(const Query &query, const Database::Row &row)
{
    Json object = Json::object();
    for (const Column *column : query.selected) {
        if (row.isNull(column->name)) {
            object[column->name] = nullptr;
            continue;
        }
        switch (column->type) {
        case ColumnType::Text: object[column->name] = row.text(column->name); break;
        case ColumnType::Integer: object[column->name] = row.integer(column->name); break;
        case ColumnType::Boolean: object[column->name] = row.integer(column->name) != 0; break;
        }
    }
    return object;
}

void read(const Table &table, const httplib::Request &req, httplib::Response &res, Cloud &cloud)
{
    const Caller caller = identifyCaller(req, cloud);
    if (rejectInvalidRestCaller(caller, res))
        return;
    Query query;
    try {
        query = buildQuery(table, req, caller);
    } catch (const BadQuery &bad) {
        http::sendError(res, Service::Rest, bad.status, bad.code, bad.message);
        return;
    }
    Json rows = Json::array();
    for (const auto &row : cloud.db.query(query.sql, query.params))
        rows.push_back(rowJson(query, row));

    if (req.get_header_value("Accept").find("application/vnd.pgrst.object+json") != std::string::npos) {
        if (rows.size() != 1) {
            http::sendJson(res, 406,
                           {{"code", "PGRST116"},
                            {"details", "The result contains " + std::to_string(rows.size()) + " rows"},
                            {"hint", nullptr},
                            {"message", "JSON object requested, multiple (or no) rows returned"}});
            return;
        }
        res.status = 200;
        res.set_content(rows[0].dump(), "application/vnd.pgrst.object+json; charset=utf-8");
        return;
    }
    http::sendJson(res, 200, rows);
}

} // namespace

void registerTableRoutes(httplib::Server &server, Cloud &cloud)
{
    server.Get(R"(/rest/v1/([A-Za-z0-9_]+))", [&cloud](const httplib::Request &req, httplib::Response &res) {
        const std::string name = req.matches[1];
        for (const auto &table : tables()) {
            if (name == table.name) {
                read(table, req, res, cloud);
                return;
            }
        }
        http::sendError(res, Service::Rest, 404, "42P01", "relation \"public." + name + "\" does not exist");
    });
}

} // namespace localcloud
