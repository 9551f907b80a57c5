#pragma once

#include <functional>
#include <map>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include "engine/export.h"

namespace engine {

// Called at most once with the reply bytes; an empty reply means nobody handled the message.
using BinaryReply = std::function<void(const QByteArray &reply)>;
using BinaryMessageHandler = std::function<void(const QByteArray &message, BinaryReply reply)>;

// One end of the in-process link between the host program and the application library.
// A message sent on one end reaches the handler its peer registered for that channel, in a
// later turn of the event loop; the reply travels back the same way. Everything runs on the
// thread that owns the messengers (the main thread).
class ENGINE_EXPORT BinaryMessenger : public QObject {
    Q_OBJECT
public:
    explicit BinaryMessenger(QObject *parent = nullptr);

    void send(const QString &channel, const QByteArray &message, BinaryReply onReply = {});
    // A null handler removes the channel's handler.
    void setMessageHandler(const QString &channel, BinaryMessageHandler handler);

    // Links two ends so that each delivers to the other.
    static void connect(BinaryMessenger &a, BinaryMessenger &b);

private:
    void deliver(const QString &channel, const QByteArray &message, BinaryReply onReply);

    QPointer<BinaryMessenger> peer_;
    std::map<QString, BinaryMessageHandler> handlers_;
};

} // namespace engine
