#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>
#include <QString>

namespace engine {
class BinaryMessenger;
}
typedef struct _GList GList; // as GLib declares it

// Keeps small secrets (the signed-in session) in the user's Secret Service, one item per key,
// told apart by the attributes service = this bridge's service and account = the key.
// Every call is asynchronous and limited in time: a missing, locked or silent Secret Service
// answers null/false instead of stalling the caller's event loop.
class KeychainBridge : public QObject {
    Q_OBJECT
public:
    using ReadDone = std::function<void(std::optional<std::string> value)>;
    using BoolDone = std::function<void(bool ok)>;

    static constexpr int kDefaultTimeLimitMs = 2000;

    explicit KeychainBridge(QString service, QObject *parent = nullptr);
    // Pending calls are cancelled; their completions are dropped.
    ~KeychainBridge() override;

    // The application id (the desktop file name) when the application has one, else the
    // built-in identifier. The two must not change between releases or stored sessions are lost.
    static QString defaultService();

    const QString &service() const { return service_; }
    void setTimeLimitMs(int ms) { timeLimitMs_ = ms; }

    // The stored text, or nullopt when there is none, it is not valid UTF-8, or the store failed.
    void read(const std::string &key, ReadDone done);
    // Replaces the key's item or adds one; true when it was stored. A store that fails or runs
    // out of time keeps the old value.
    void write(const std::string &key, const std::string &value, BoolDone done);
    // True when the key has no item afterwards (removed now or already absent).
    void remove(const std::string &key, BoolDone done);

    // Creates the "corvanta.ai/keychain" channel on the messenger. The handler holds the bridge
    // weakly: once the bridge is gone, calls are left unanswered.
    static void registerWith(engine::BinaryMessenger *messenger, KeychainBridge *bridge);

private:
    struct Operation;
    void store(const std::string &key, const std::string &value, BoolDone done);
    // Removes the key's items that other programs wrote (told apart by their schema's name).
    void removeStrayItems(const std::string &key, std::function<void()> done);
    void deleteStrayItems(std::shared_ptr<GList> items, GList *next, std::function<void()> done);
    Operation *begin(std::function<void()> onTimeout);
    void finish(Operation *op);

    QString service_;
    int timeLimitMs_ = kDefaultTimeLimitMs;
    std::vector<Operation *> pending_;
};
