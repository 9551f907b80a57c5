#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include "engine/binary_messenger.h"
#include "engine/export.h"
#include "engine/standard_codec.h"

namespace engine {

// The answer side of one incoming call. Exactly one of success, error or notImplemented is
// sent; later calls (and a result dropped without an answer) send nothing more.
class ENGINE_EXPORT MethodResult {
public:
    explicit MethodResult(BinaryReply reply);

    void success(const Value &result = {}) const;
    void error(const std::string &code, const std::string &message, const Value &details = {}) const;
    void notImplemented() const;

private:
    void send(const QByteArray &bytes) const;
    std::shared_ptr<BinaryReply> reply_;
};

using MethodCallHandler = std::function<void(const MethodCall &call, const MethodResult &result)>;

// What came back from a call: a value, an error triple, or no handler at all.
struct MethodReply {
    enum class Kind { Success, Error, NotImplemented };
    Kind kind = Kind::NotImplemented;
    Value result;
    MethodError error;
};

// A named channel using the standard method-call encoding on one end of the messenger.
class ENGINE_EXPORT MethodChannel {
public:
    MethodChannel(BinaryMessenger *messenger, QString name);

    const QString &name() const { return name_; }

    // Handles calls arriving from the other side. A call that cannot be decoded is answered
    // with the error code "malformed_call".
    void setMethodCallHandler(MethodCallHandler handler) const;

    // Sends a call; onReply (optional) gets the decoded answer. A reply that cannot be decoded
    // arrives as the error code "malformed_reply".
    void invokeMethod(const std::string &method, const Value &arguments = {},
                      std::function<void(const MethodReply &)> onReply = {}) const;

    // Awaitable form for the application side: the result value, or PlatformException for an
    // error answer, or MissingPluginException for the not-implemented answer.
    QCoro::Task<Value> call(const std::string &method, const Value &arguments = {}) const;

private:
    QPointer<BinaryMessenger> messenger_;
    QString name_;
};

} // namespace engine
