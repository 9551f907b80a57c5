#include "engine/method_channel.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QObject>

#include "engine/platform_exception.h"
#include "log_category.h"

namespace engine {

MethodResult::MethodResult(BinaryReply reply) : reply_(std::make_shared<BinaryReply>(std::move(reply))) {}

void MethodResult::send(const QByteArray &bytes) const
{
    if (!*reply_)
        return;
    BinaryReply reply = std::move(*reply_);
    *reply_ = nullptr;
    reply(bytes);
}

void MethodResult::success(const Value &result) const
{
    send(standard_codec::encodeSuccessEnvelope(result));
}

void MethodResult::error(const std::string &code, const std::string &message, const Value &details) const
{
    send(standard_codec::encodeErrorEnvelope(MethodError{code, message, details}));
}

void MethodResult::notImplemented() const
{
    send(QByteArray());
}

MethodChannel::MethodChannel(BinaryMessenger *messenger, QString name)
    : messenger_(messenger), name_(std::move(name))
{
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const
{
    if (!messenger_)
        return;
    if (!handler) {
        messenger_->setMessageHandler(name_, nullptr);
        return;
    }
    messenger_->setMessageHandler(
        name_, [name = name_, handler = std::move(handler)](const QByteArray &message, BinaryReply reply) {
            MethodResult result(std::move(reply));
            MethodCall call;
            try {
                call = standard_codec::decodeMethodCall(message);
            } catch (const DecodeError &error) {
                qCWarning(lcEngine) << "an undecodable call on" << name << "was refused:" << error.what();
                result.error("malformed_call", error.what());
                return;
            }
            handler(call, result);
        });
}

static MethodReply decodeReply(const QByteArray &bytes)
{
    MethodReply reply;
    if (bytes.isEmpty())
        return reply;
    try {
        auto envelope = standard_codec::decodeEnvelope(bytes);
        if (envelope.success) {
            reply.kind = MethodReply::Kind::Success;
            reply.result = std::move(envelope.result);
        } else {
            reply.kind = MethodReply::Kind::Error;
            reply.error = std::move(envelope.error);
        }
    } catch (const DecodeError &error) {
        qCWarning(lcEngine) << "an undecodable reply was turned into a malformed_reply error:" << error.what();
        reply.kind = MethodReply::Kind::Error;
        reply.error = MethodError{"malformed_reply", error.what(), {}};
    }
    return reply;
}

void MethodChannel::invokeMethod(const std::string &method, const Value &arguments,
                                 std::function<void(const MethodReply &)> onReply) const
{
    BinaryReply binaryReply;
    if (onReply)
        binaryReply = [onReply = std::move(onReply)](const QByteArray &bytes) { onReply(decodeReply(bytes)); };
    if (!messenger_) {
        qCDebug(lcEngine) << "a call on" << name_ << "had no messenger to go to";
        // Nobody to deliver to: the not-implemented answer, in a later turn like any reply, so
        // that an awaiting caller is already waiting for it.
        if (binaryReply)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [binaryReply]() { binaryReply({}); },
                                      Qt::QueuedConnection);
        return;
    }
    messenger_->send(name_, standard_codec::encodeMethodCall({method, arguments}), std::move(binaryReply));
}

namespace {
// Carries one reply from the callback world into a coroutine.
class ReplyWaiter : public QObject {
    Q_OBJECT
public:
    MethodReply reply;
    void deliver(const MethodReply &r)
    {
        reply = r;
        emit arrived();
    }
signals:
    void arrived();
};
} // namespace

QCoro::Task<Value> MethodChannel::call(const std::string &method, const Value &arguments) const
{
    auto waiter = std::make_shared<ReplyWaiter>();
    // Callers commonly call on a temporary channel with a temporary method name: neither may
    // be touched once this coroutine has been suspended.
    const std::string channelName = name_.toStdString();
    const std::string methodName = method;
    // The reply callback holds the waiter alive even if this coroutine is destroyed first.
    invokeMethod(method, arguments, [waiter](const MethodReply &r) { waiter->deliver(r); });
    co_await qCoro(waiter.get(), &ReplyWaiter::arrived);
    switch (waiter->reply.kind) {
    case MethodReply::Kind::Success:
        co_return waiter->reply.result;
    case MethodReply::Kind::Error:
        throw PlatformException(waiter->reply.error.code, waiter->reply.error.message, waiter->reply.error.details);
    case MethodReply::Kind::NotImplemented:
        break;
    }
    throw MissingPluginException(channelName, methodName);
}

} // namespace engine

#include "method_channel.moc"
