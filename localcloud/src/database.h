#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace localcloud {

// One SQLite connection shared by all request threads. Every statement is prepared and
// every outside value is bound, never spliced into SQL text.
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

    explicit Database(const std::string &path);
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
        std::lock_guard lock(mutex_);
        if (inTransaction_)
            return f();
        inTransaction_ = true;
        struct Reset {
            bool &flag;
            ~Reset() { flag = false; }
        } reset{inTransaction_};
        executeScript("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(f())>) {
                f();
                executeScript("COMMIT");
            } else {
                auto result = f();
                executeScript("COMMIT");
                return result;
            }
        } catch (...) {
            executeScript("ROLLBACK");
            throw;
        }
    }

private:
    std::vector<Row> run(std::string_view sql, const Param *params, std::size_t count, int *changes);

    sqlite3 *db_ = nullptr;
    std::recursive_mutex mutex_;
    bool inTransaction_ = false;   // guarded by mutex_
};

} // namespace localcloud
