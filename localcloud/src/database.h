#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;

namespace localcloud {

// The cloud's SQLite database. Each thread works on a connection of its own, so that reads
// run side by side (write-ahead log); writes take turns on one lock, held for a whole
// transaction. Every statement is prepared and every outside value is bound, never spliced
// into SQL text.
class Database {
public:
    using Value = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

    // A bound parameter; converts from the types handlers have at hand.
    struct Param {
        Value value;
        Param(std::nullptr_t) : value(nullptr) {}
        Param(int v) : value(static_cast<std::int64_t>(v)) {}
        Param(long v) : value(static_cast<std::int64_t>(v)) {}
        Param(long long v) : value(static_cast<std::int64_t>(v)) {}
        Param(bool v) : value(static_cast<std::int64_t>(v ? 1 : 0)) {}
        Param(double v) : value(v) {}
        Param(const char *v) : value(std::string(v)) {}
        Param(std::string v) : value(std::move(v)) {}
        Param(std::string_view v) : value(std::string(v)) {}
        Param(const std::optional<std::string> &v) : value(v ? Value(*v) : Value(nullptr)) {}
    };

    class Row {
    public:
        Row(std::shared_ptr<const std::vector<std::string>> names, std::vector<Value> values);
        bool isNull(std::string_view column) const;
        std::string text(std::string_view column) const;            // "" for null
        std::optional<std::string> optionalText(std::string_view column) const;
        std::int64_t integer(std::string_view column) const;        // 0 for null

    private:
        const Value &at(std::string_view column) const;
        std::shared_ptr<const std::vector<std::string>> names_;
        std::vector<Value> values_;
    };

    explicit Database(std::string path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    std::vector<Row> query(std::string_view sql, std::initializer_list<Param> params = {});
    std::vector<Row> query(std::string_view sql, const std::vector<Param> &params);
    std::optional<Row> queryOne(std::string_view sql, std::initializer_list<Param> params = {});
    // Answers the number of rows changed.
    int execute(std::string_view sql, std::initializer_list<Param> params = {});
    int execute(std::string_view sql, const std::vector<Param> &params);
    // Runs fixed schema text (several statements, no parameters).
    void executeScript(const char *sql);

    // Runs f inside one transaction, rolled back when f throws. Inside another transaction
    // of the same thread, f simply joins it.
    template <class F>
    auto transaction(F &&f)
    {
        Transaction scope(*this);
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            scope.commit();
        } else {
            auto result = f();
            scope.commit();
            return result;
        }
    }

private:
    struct Connection;

    // Begins a transaction on the calling thread's connection unless one is open; rolls it
    // back unless committed.
    class Transaction {
    public:
        explicit Transaction(Database &db);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        void commit();

    private:
        Database &db_;
        Connection &connection_;
        bool outermost_ = false;
        bool finished_ = false;
        std::unique_lock<std::mutex> writer_;
    };

    Connection &connection();
    std::vector<Row> run(std::string_view sql, const Param *params, std::size_t count, int *changes);

    std::string path_;
    const std::uint64_t instance_;   // tells this database's connections from an earlier one's
    std::mutex connectionsMutex_;
    std::unordered_map<std::thread::id, std::unique_ptr<Connection>> connections_;   // guarded by connectionsMutex_
    // One writer at a time: writers queue here rather than in SQLite's busy sleeps.
    std::mutex writeMutex_;
};

} // namespace localcloud
