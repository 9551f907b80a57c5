#include "engine/binary_messenger.h"

#include <QMetaObject>

namespace engine {

BinaryMessenger::BinaryMessenger(QObject *parent) : QObject(parent) {}

void BinaryMessenger::connect(BinaryMessenger &a, BinaryMessenger &b)
{
    a.peer_ = &b;
    b.peer_ = &a;
}

void BinaryMessenger::setMessageHandler(const QString &channel, BinaryMessageHandler handler)
{
    if (handler)
        handlers_[channel] = std::move(handler);
    else
        handlers_.erase(channel);
}

void BinaryMessenger::send(const QString &channel, const QByteArray &message, BinaryReply onReply)
{
    // Delivery always happens in a later turn of the loop, as with the real engine, so a
    // handler never runs inside its caller's stack.
    QPointer<BinaryMessenger> self(this);
    QPointer<BinaryMessenger> peer(peer_);
    QMetaObject::invokeMethod(
        this,
        [self, peer, channel, message, onReply = std::move(onReply)]() mutable {
            // Replies travel back in a later turn too, and only while the sender still exists.
            BinaryReply deliverReply = [self, onReply](const QByteArray &reply) {
                if (!onReply || !self)
                    return;
                QMetaObject::invokeMethod(
                    self.data(), [self, onReply, reply]() {
                        if (self)
                            onReply(reply);
                    },
                    Qt::QueuedConnection);
            };
            if (!peer) {
                deliverReply({});
                return;
            }
            peer->deliver(channel, message, std::move(deliverReply));
        },
        Qt::QueuedConnection);
}

void BinaryMessenger::deliver(const QString &channel, const QByteArray &message, BinaryReply onReply)
{
    auto it = handlers_.find(channel);
    if (it == handlers_.end()) {
        onReply({});
        return;
    }
    // Copy: the handler may replace itself while it runs.
    BinaryMessageHandler handler = it->second;
    handler(message, std::move(onReply));
}

} // namespace engine
