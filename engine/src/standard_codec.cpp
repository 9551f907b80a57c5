#include "engine/standard_codec.h"

#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

namespace engine::standard_codec {

namespace {

enum Tag : std::uint8_t {
    kNull = 0,
    kTrue = 1,
    kFalse = 2,
    kInt32 = 3,
    kInt64 = 4,
    kLargeInt = 5,
    kFloat64 = 6,
    kString = 7,
    kUint8List = 8,
    kInt32List = 9,
    kInt64List = 10,
    kFloat64List = 11,
    kList = 12,
    kMap = 13,
    kFloat32List = 14,
};

constexpr std::uint8_t kEnvelopeSuccess = 0;
constexpr std::uint8_t kEnvelopeError = 1;

// Deep enough for any real payload, shallow enough that a hostile message cannot exhaust
// the stack through recursion (also under sanitizers, whose frames are larger).
constexpr int kMaxDepth = 256;

constexpr bool kLittleEndianHost = std::endian::native == std::endian::little;

template <typename T>
T byteSwap(T v)
{
    using U = std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                 std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
    U u;
    std::memcpy(&u, &v, sizeof u);
    U r = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        r = static_cast<U>((r << 8) | (u & 0xff));
        u = static_cast<U>(u >> 8);
    }
    std::memcpy(&v, &r, sizeof v);
    return v;
}

// Grows a QByteArray geometrically and writes through a raw pointer: appending byte by byte
// through QByteArray's API costs a detach check per call, which dominates small values.
class Writer {
public:
    Writer()
    {
        buf_.resize(64);
        data_ = buf_.data();
        cap_ = static_cast<std::size_t>(buf_.size());
    }

    QByteArray finish()
    {
        buf_.truncate(static_cast<qsizetype>(len_));
        return std::move(buf_);
    }

    void byte(std::uint8_t b)
    {
        reserve(1);
        data_[len_++] = static_cast<char>(b);
    }

    void raw(const void *p, std::size_t n)
    {
        if (n == 0)
            return;
        reserve(n);
        std::memcpy(data_ + len_, p, n);
        len_ += n;
    }

    template <typename T>
    void scalar(T v)
    {
        if constexpr (!kLittleEndianHost && sizeof(T) > 1)
            v = byteSwap(v);
        raw(&v, sizeof v);
    }

    template <typename T>
    void array(const std::vector<T> &items)
    {
        if constexpr (kLittleEndianHost || sizeof(T) == 1) {
            raw(items.data(), items.size() * sizeof(T));
        } else {
            for (T v : items)
                scalar(v);
        }
    }

    void size(std::size_t n)
    {
        if (n < 254) {
            byte(static_cast<std::uint8_t>(n));
        } else if (n <= 0xffff) {
            byte(254);
            scalar(static_cast<std::uint16_t>(n));
        } else {
            // Silently truncating would produce a message the reader misparses.
            if (n > std::numeric_limits<std::uint32_t>::max())
                throw std::length_error("standard codec: value too large to encode");
            byte(255);
            scalar(static_cast<std::uint32_t>(n));
        }
    }

    // Offsets are measured from the start of the whole message, which is where the reader
    // measures them too, so envelopes and method calls stay consistent.
    void align(std::size_t alignment)
    {
        const std::size_t mod = len_ % alignment;
        if (mod == 0)
            return;
        const std::size_t pad = alignment - mod;
        reserve(pad);
        std::memset(data_ + len_, 0, pad);
        len_ += pad;
    }

private:
    void reserve(std::size_t n)
    {
        const std::size_t need = len_ + n;
        if (need <= cap_)
            return;
        std::size_t cap = cap_ * 2;
        if (cap < need)
            cap = need;
        buf_.resize(static_cast<qsizetype>(cap));
        data_ = buf_.data();
        cap_ = cap;
    }

    QByteArray buf_;
    char *data_ = nullptr;
    std::size_t len_ = 0;
    std::size_t cap_ = 0;
};

void writeString(Writer &w, const std::string &s)
{
    w.byte(kString);
    w.size(s.size());
    w.raw(s.data(), s.size());
}

template <typename T>
void writeTypedList(Writer &w, Tag tag, const std::vector<T> &items)
{
    w.byte(tag);
    w.size(items.size());
    if constexpr (sizeof(T) > 1)
        w.align(sizeof(T));
    w.array(items);
}

void writeValue(Writer &w, const Value &value)
{
    std::visit(
        [&w](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                w.byte(kNull);
            } else if constexpr (std::is_same_v<T, bool>) {
                w.byte(v ? kTrue : kFalse);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                if (v >= std::numeric_limits<std::int32_t>::min() &&
                    v <= std::numeric_limits<std::int32_t>::max()) {
                    w.byte(kInt32);
                    w.scalar(static_cast<std::int32_t>(v));
                } else {
                    w.byte(kInt64);
                    w.scalar(v);
                }
            } else if constexpr (std::is_same_v<T, double>) {
                w.byte(kFloat64);
                w.align(8);
                w.scalar(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                writeString(w, v);
            } else if constexpr (std::is_same_v<T, Bytes>) {
                writeTypedList(w, kUint8List, v);
            } else if constexpr (std::is_same_v<T, Int32List>) {
                writeTypedList(w, kInt32List, v);
            } else if constexpr (std::is_same_v<T, Int64List>) {
                writeTypedList(w, kInt64List, v);
            } else if constexpr (std::is_same_v<T, Float32List>) {
                writeTypedList(w, kFloat32List, v);
            } else if constexpr (std::is_same_v<T, Float64List>) {
                writeTypedList(w, kFloat64List, v);
            } else if constexpr (std::is_same_v<T, ValueList>) {
                w.byte(kList);
                w.size(v.size());
                for (const Value &item : v)
                    writeValue(w, item);
            } else if constexpr (std::is_same_v<T, ValueMap>) {
                w.byte(kMap);
                w.size(v.size());
                for (const auto &[key, item] : v) {
                    writeValue(w, key);
                    writeValue(w, item);
                }
            } else {
                static_assert(!sizeof(T), "every stored type needs an encoding");
            }
        },
        value.storage());
}

// Rejects overlong forms, surrogates and code points past U+10FFFF, so that text handed on to
// Qt or the UI never carries byte sequences other decoders would treat differently.
bool isValidUtf8(const unsigned char *p, std::size_t n)
{
    std::size_t i = 0;
    while (i < n) {
        // Plain ASCII dominates real payloads; skip it eight bytes at a time.
        while (i + 8 <= n) {
            std::uint64_t chunk;
            std::memcpy(&chunk, p + i, 8);
            if (chunk & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        unsigned char lo = 0x80, hi = 0xbf; // allowed range of the second byte
        if (c >= 0xc2 && c <= 0xdf) {
            extra = 1;
        } else if (c >= 0xe0 && c <= 0xef) {
            extra = 2;
            if (c == 0xe0)
                lo = 0xa0;
            else if (c == 0xed)
                hi = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            extra = 3;
            if (c == 0xf0)
                lo = 0x90;
            else if (c == 0xf4)
                hi = 0x8f;
        } else {
            return false;
        }
        if (n - i <= extra)
            return false;
        if (p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (std::size_t k = 2; k <= extra; ++k) {
            if ((p[i + k] & 0xc0) != 0x80)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

class Reader {
public:
    explicit Reader(const QByteArray &message)
        : data_(reinterpret_cast<const unsigned char *>(message.constData())),
          size_(static_cast<std::size_t>(message.size()))
    {
    }

    bool atEnd() const { return pos_ == size_; }
    std::size_t remaining() const { return size_ - pos_; }

    void expectEnd() const
    {
        if (!atEnd())
            throw DecodeError("standard codec: unexpected bytes after the message");
    }

    std::uint8_t byte()
    {
        need(1);
        return data_[pos_++];
    }

    template <typename T>
    T scalar()
    {
        need(sizeof(T));
        T v;
        std::memcpy(&v, data_ + pos_, sizeof v);
        pos_ += sizeof v;
        if constexpr (!kLittleEndianHost && sizeof(T) > 1)
            v = byteSwap(v);
        return v;
    }

    std::size_t size()
    {
        const std::uint8_t b = byte();
        if (b < 254)
            return b;
        if (b == 254)
            return scalar<std::uint16_t>();
        return scalar<std::uint32_t>();
    }

    void align(std::size_t alignment)
    {
        const std::size_t mod = pos_ % alignment;
        if (mod != 0)
            skip(alignment - mod);
    }

    const unsigned char *take(std::size_t n)
    {
        need(n);
        const unsigned char *p = data_ + pos_;
        pos_ += n;
        return p;
    }

    // Checks a declared element count against what is left before anything is allocated for it;
    // a count times the smallest encoding of one element cannot exceed the remaining bytes.
    void checkCount(std::size_t count, std::size_t minBytesEach) const
    {
        if (count > remaining() / minBytesEach)
            throw DecodeError("standard codec: declared size exceeds the message");
    }

    std::string string()
    {
        const std::size_t n = size();
        const unsigned char *p = take(n);
        if (!isValidUtf8(p, n))
            throw DecodeError("standard codec: string is not valid UTF-8");
        return std::string(reinterpret_cast<const char *>(p), n);
    }

    template <typename T>
    std::vector<T> typedList()
    {
        const std::size_t n = size();
        if constexpr (sizeof(T) > 1)
            align(sizeof(T));
        checkCount(n, sizeof(T));
        const unsigned char *p = take(n * sizeof(T));
        if constexpr (sizeof(T) == 1) {
            return std::vector<T>(p, p + n);
        } else {
            std::vector<T> out(n);
            if constexpr (kLittleEndianHost) {
                if (n != 0)
                    std::memcpy(out.data(), p, n * sizeof(T));
            } else {
                for (std::size_t i = 0; i < n; ++i) {
                    T v;
                    std::memcpy(&v, p + i * sizeof(T), sizeof v);
                    out[i] = byteSwap(v);
                }
            }
            return out;
        }
    }

    Value value(int depth = 0)
    {
        const std::uint8_t tag = byte();
        switch (tag) {
        case kNull:
            return Value();
        case kTrue:
            return Value(true);
        case kFalse:
            return Value(false);
        case kInt32:
            return Value(static_cast<std::int64_t>(scalar<std::int32_t>()));
        case kInt64:
            return Value(scalar<std::int64_t>());
        case kFloat64:
            align(8);
            return Value(scalar<double>());
        case kString:
            return Value(string());
        case kUint8List:
            return Value(typedList<std::uint8_t>());
        case kInt32List:
            return Value(typedList<std::int32_t>());
        case kInt64List:
            return Value(typedList<std::int64_t>());
        case kFloat32List:
            return Value(typedList<float>());
        case kFloat64List:
            return Value(typedList<double>());
        case kList: {
            enter(depth);
            const std::size_t n = size();
            checkCount(n, 1);
            ValueList list;
            list.reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                list.emplace_back(Nested{*this, depth + 1});
            return Value(std::move(list));
        }
        case kMap: {
            enter(depth);
            const std::size_t n = size();
            checkCount(n, 2);
            ValueMap map;
            map.reserve(n);
            // The pair's members are initialised in order, key first, so the reads stay in
            // message order while each value is built in its final place.
            for (std::size_t i = 0; i < n; ++i)
                map.emplace_back(std::piecewise_construct, std::forward_as_tuple(Nested{*this, depth + 1}),
                                 std::forward_as_tuple(Nested{*this, depth + 1}));
            return Value(std::move(map));
        }
        case kLargeInt:
            throw DecodeError("standard codec: integers written as text are not supported");
        default:
            throw DecodeError("standard codec: unknown value tag " + std::to_string(tag));
        }
    }

private:
    // Reads one nested value where a container constructs its element, which saves moving
    // (and destroying) a temporary per element; decoding large lists of maps is dominated by that.
    struct Nested {
        Reader &reader;
        int depth;
        operator Value() const { return reader.value(depth); }
    };

    void need(std::size_t n) const
    {
        if (n > remaining())
            throw DecodeError("standard codec: message is truncated");
    }

    void skip(std::size_t n)
    {
        need(n);
        pos_ += n;
    }

    static void enter(int depth)
    {
        if (depth >= kMaxDepth)
            throw DecodeError("standard codec: values are nested too deeply");
    }

    const unsigned char *data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

} // namespace

QByteArray encodeValue(const Value &value)
{
    Writer w;
    writeValue(w, value);
    return w.finish();
}

Value decodeValue(const QByteArray &message)
{
    Reader r(message);
    Value v = r.value();
    r.expectEnd();
    return v;
}

QByteArray encodeMethodCall(const MethodCall &call)
{
    Writer w;
    writeString(w, call.method);
    writeValue(w, call.arguments);
    return w.finish();
}

MethodCall decodeMethodCall(const QByteArray &message)
{
    Reader r(message);
    if (r.byte() != kString)
        throw DecodeError("standard codec: a method call must start with the method name");
    MethodCall call;
    call.method = r.string();
    call.arguments = r.value();
    r.expectEnd();
    return call;
}

QByteArray encodeSuccessEnvelope(const Value &result)
{
    Writer w;
    w.byte(kEnvelopeSuccess);
    writeValue(w, result);
    return w.finish();
}

QByteArray encodeErrorEnvelope(const MethodError &error)
{
    Writer w;
    w.byte(kEnvelopeError);
    writeString(w, error.code);
    // MethodError cannot tell "no message" from an empty one; the receiving side models the
    // absent message as null, so that is what an empty message becomes on the wire.
    if (error.message.empty())
        w.byte(kNull);
    else
        writeString(w, error.message);
    writeValue(w, error.details);
    return w.finish();
}

Envelope decodeEnvelope(const QByteArray &message)
{
    Reader r(message);
    Envelope env;
    switch (r.byte()) {
    case kEnvelopeSuccess:
        env.success = true;
        env.result = r.value();
        break;
    case kEnvelopeError: {
        env.success = false;
        if (r.byte() != kString)
            throw DecodeError("standard codec: an error code must be a string");
        env.error.code = r.string();
        const std::uint8_t messageTag = r.byte();
        if (messageTag == kString)
            env.error.message = r.string();
        else if (messageTag != kNull)
            throw DecodeError("standard codec: an error message must be a string or null");
        env.error.details = r.value();
        break;
    }
    default:
        throw DecodeError("standard codec: unknown envelope kind");
    }
    r.expectEnd();
    return env;
}

} // namespace engine::standard_codec
