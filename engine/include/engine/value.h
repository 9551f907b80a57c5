#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/export.h"

namespace engine {

class Value;
using ValueList = std::vector<Value>;
// Maps keep their insertion order, as the application side's maps do.
using ValueMap = std::vector<std::pair<Value, Value>>;
using Bytes = std::vector<std::uint8_t>;
using Int32List = std::vector<std::int32_t>;
using Int64List = std::vector<std::int64_t>;
using Float32List = std::vector<float>;
using Float64List = std::vector<double>;

// One value of the standard method-call encoding. Integers are held as 64 bits;
// the encoder writes those that fit in 32 bits with the int32 tag.
class ENGINE_EXPORT Value {
public:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, Bytes,
                                 Int32List, Int64List, Float32List, Float64List, ValueList, ValueMap>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : storage_(b) {}
    Value(int i) : storage_(static_cast<std::int64_t>(i)) {}
    Value(std::int64_t i) : storage_(i) {}
    Value(double d) : storage_(d) {}
    Value(const char *s) : storage_(std::string(s)) {}
    Value(std::string s) : storage_(std::move(s)) {}
    Value(std::string_view s) : storage_(std::string(s)) {}
    Value(Bytes b) : storage_(std::move(b)) {}
    Value(Int32List l) : storage_(std::move(l)) {}
    Value(Int64List l) : storage_(std::move(l)) {}
    Value(Float32List l) : storage_(std::move(l)) {}
    Value(Float64List l) : storage_(std::move(l)) {}
    Value(ValueList l) : storage_(std::move(l)) {}
    Value(ValueMap m) : storage_(std::move(m)) {}

    const Storage &storage() const { return storage_; }

    bool isNull() const { return std::holds_alternative<std::monostate>(storage_); }
    bool isBool() const { return std::holds_alternative<bool>(storage_); }
    bool isInt() const { return std::holds_alternative<std::int64_t>(storage_); }
    bool isDouble() const { return std::holds_alternative<double>(storage_); }
    bool isString() const { return std::holds_alternative<std::string>(storage_); }
    bool isBytes() const { return std::holds_alternative<Bytes>(storage_); }
    bool isList() const { return std::holds_alternative<ValueList>(storage_); }
    bool isMap() const { return std::holds_alternative<ValueMap>(storage_); }

    // Typed access; each returns nullptr when the value holds another type.
    const bool *asBool() const { return std::get_if<bool>(&storage_); }
    const std::int64_t *asInt() const { return std::get_if<std::int64_t>(&storage_); }
    const double *asDouble() const { return std::get_if<double>(&storage_); }
    const std::string *asString() const { return std::get_if<std::string>(&storage_); }
    const Bytes *asBytes() const { return std::get_if<Bytes>(&storage_); }
    const ValueList *asList() const { return std::get_if<ValueList>(&storage_); }
    const ValueMap *asMap() const { return std::get_if<ValueMap>(&storage_); }

    // Map entry whose key is the given text, or nullptr (also when this is not a map).
    const Value *find(std::string_view key) const;

    bool operator==(const Value &other) const { return storage_ == other.storage_; }

private:
    Storage storage_;
};

} // namespace engine
