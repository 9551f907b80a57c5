#include "database.h"

#include <sqlite3.h>

#include <atomic>
#include <map>
#include <stdexcept>

namespace localcloud {
namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};

} // namespace

Database::Row::Row(std::shared_ptr<const std::vector<std::string>> names, std::vector<Value> values)
    : names_(std::move(names)), values_(std::move(values))
{
}

const Database::Value &Database::Row::at(std::string_view column) const
{
    for (std::size_t i = 0; i < names_->size(); ++i)
        if ((*names_)[i] == column)
            return values_[i];
    throw std::logic_error("no such column: " + std::string(column));
}

bool Database::Row::isNull(std::string_view column) const
{
    return std::holds_alternative<std::nullptr_t>(at(column));
}

std::string Database::Row::text(std::string_view column) const
{
    return optionalText(column).value_or(std::string());
}

std::optional<std::string> Database::Row::optionalText(std::string_view column) const
{
    const Value &v = at(column);
    if (const auto *s = std::get_if<std::string>(&v))
        return *s;
    if (const auto *i = std::get_if<std::int64_t>(&v))
        return std::to_string(*i);
    if (const auto *d = std::get_if<double>(&v))
        return std::to_string(*d);
    return std::nullopt;
}

std::int64_t Database::Row::integer(std::string_view column) const
{
    const Value &v = at(column);
    if (const auto *i = std::get_if<std::int64_t>(&v))
        return *i;
    if (const auto *d = std::get_if<double>(&v))
        return static_cast<std::int64_t>(*d);
    return 0;
}

struct Database::Connection {
    explicit Connection(const std::string &path)
    {
        // Used by one thread only: SQLite's own locking is not needed.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK) {
            const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw std::runtime_error("cannot open database: " + message);
        }
        sqlite3_busy_timeout(db, 5000);
        // With the write-ahead log, NORMAL stays consistent after a crash of the program and
        // skips a flush per commit.
        exec("PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL;");
    }
    ~Connection()
    {
        statements.clear();
        sqlite3_close(db);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void exec(const char *sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error("SQL failed: " + message);
        }
    }

    // The statement for this SQL text, prepared once per connection; a handful of texts are
    // run over and over. Handed out reset, with no values bound.
    sqlite3_stmt *statement(std::string_view sql)
    {
        const auto cached = statements.find(sql);
        if (cached != statements.end())
            return cached->second.get();
        sqlite3_stmt *raw = nullptr;
        if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr)
            != SQLITE_OK)
            throw std::runtime_error(std::string("SQL prepare failed: ") + sqlite3_errmsg(db));
        // Texts built per request (filters in any order) are not kept beyond a bound.
        if (statements.size() >= kMaxCachedStatements)
            statements.clear();
        return statements.emplace(std::string(sql), Statement(raw)).first->second.get();
    }

    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    static constexpr std::size_t kMaxCachedStatements = 256;
    sqlite3 *db = nullptr;
    bool inTransaction = false;
    std::map<std::string, Statement, std::less<>> statements;   // finalized before the connection closes
};

namespace {

std::atomic<std::uint64_t> databaseInstances{0};

} // namespace

Database::Database(std::string path) : path_(std::move(path)), instance_(++databaseInstances)
{
    connection().exec("PRAGMA journal_mode=WAL;");
}

Database::~Database() = default;

Database::Connection &Database::connection()
{
    // Remembered per thread, so that a query does not wait on the lock of the map.
    thread_local std::uint64_t cachedInstance = 0;
    thread_local Connection *cached = nullptr;
    if (cachedInstance == instance_)
        return *cached;
    std::lock_guard lock(connectionsMutex_);
    auto &slot = connections_[std::this_thread::get_id()];
    if (!slot)
        slot = std::make_unique<Connection>(path_);
    cachedInstance = instance_;
    cached = slot.get();
    return *slot;
}

Database::Transaction::Transaction(Database &db) : db_(db), connection_(db.connection())
{
    if (connection_.inTransaction)
        return;
    writer_ = std::unique_lock(db_.writeMutex_);
    connection_.exec("BEGIN IMMEDIATE");
    connection_.inTransaction = true;
    outermost_ = true;
}

void Database::Transaction::commit()
{
    if (!outermost_)
        return;
    connection_.exec("COMMIT");
    connection_.inTransaction = false;
    finished_ = true;
}

Database::Transaction::~Transaction()
{
    if (!outermost_ || finished_)
        return;
    try {
        connection_.exec("ROLLBACK");
    } catch (const std::exception &) {
        // Nothing more to undo: SQLite has already ended the transaction.
    }
    connection_.inTransaction = false;
}

void Database::executeScript(const char *sql)
{
    Connection &c = connection();
    std::unique_lock<std::mutex> writer;
    if (!c.inTransaction)
        writer = std::unique_lock(writeMutex_);
    c.exec(sql);
}

std::vector<Database::Row> Database::run(std::string_view sql, const Param *params, std::size_t count, int *changes)
{
    Connection &connection = this->connection();
    sqlite3 *db = connection.db;
    sqlite3_stmt *raw = connection.statement(sql);
    // Left reset and unbound for its next use, however this one ends.
    struct Reset {
        sqlite3_stmt *statement;
        ~Reset()
        {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    } reset{raw};
    std::unique_lock<std::mutex> writer;
    if (!connection.inTransaction && !sqlite3_stmt_readonly(raw))
        writer = std::unique_lock(writeMutex_);

    for (std::size_t i = 0; i < count; ++i) {
        const int index = static_cast<int>(i + 1);
        const Value &v = params[i].value;
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::nullptr_t>(v))
            rc = sqlite3_bind_null(raw, index);
        else if (const auto *n = std::get_if<std::int64_t>(&v))
            rc = sqlite3_bind_int64(raw, index, *n);
        else if (const auto *d = std::get_if<double>(&v))
            rc = sqlite3_bind_double(raw, index, *d);
        else {
            const auto &s = std::get<std::string>(v);
            rc = sqlite3_bind_text64(raw, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK)
            throw std::runtime_error(std::string("SQL bind failed: ") + sqlite3_errmsg(db));
    }

    auto names = std::make_shared<std::vector<std::string>>();
    const int columns = sqlite3_column_count(raw);
    for (int c = 0; c < columns; ++c)
        names->emplace_back(sqlite3_column_name(raw, c));

    std::vector<Row> rows;
    while (true) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw std::runtime_error(std::string("SQL step failed: ") + sqlite3_errmsg(db));
        std::vector<Value> values;
        values.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(raw, c)) {
            case SQLITE_INTEGER: values.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(raw, c))); break;
            case SQLITE_FLOAT: values.emplace_back(sqlite3_column_double(raw, c)); break;
            case SQLITE_NULL: values.emplace_back(nullptr); break;
            default: {
                const auto *bytes = static_cast<const char *>(sqlite3_column_blob(raw, c));
                values.emplace_back(std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(raw, c))));
            }
            }
        }
        rows.emplace_back(names, std::move(values));
    }
    if (changes)
        *changes = sqlite3_changes(db);
    return rows;
}

std::vector<Database::Row> Database::query(std::string_view sql, std::initializer_list<Param> params)
{
    return run(sql, params.begin(), params.size(), nullptr);
}

std::vector<Database::Row> Database::query(std::string_view sql, const std::vector<Param> &params)
{
    return run(sql, params.data(), params.size(), nullptr);
}

std::optional<Database::Row> Database::queryOne(std::string_view sql, std::initializer_list<Param> params)
{
    auto rows = query(sql, params);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

int Database::execute(std::string_view sql, std::initializer_list<Param> params)
{
    int changes = 0;
    run(sql, params.begin(), params.size(), &changes);
    return changes;
}

int Database::execute(std::string_view sql, const std::vector<Param> &params)
{
    int changes = 0;
    run(sql, params.data(), params.size(), &changes);
    return changes;
}

} // namespace localcloud
