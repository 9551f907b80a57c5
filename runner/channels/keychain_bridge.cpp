// libsecret pulls in GIO, whose headers use the word "signals"; include it before Qt.
#include <libsecret/secret.h>

#include "keychain_bridge.h"
#include "log_categories.h"

#include <algorithm>
#include <memory>

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QStringDecoder>
#include <QTimer>

namespace {

const SecretSchema *keychainSchema()
{
    // Items are matched on service and account only, so that an item written by another
    // program for the same service and account is the same item, as in a keychain.
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "com.corvanta.ai.Keychain";
        s.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
        s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

// libsecret keeps a reference to the table past the call, so the table owns copies.
GHashTable *itemAttributes(const QString &service, const std::string &key)
{
    GHashTable *attributes = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
    g_hash_table_insert(attributes, g_strdup("service"), g_strdup(service.toUtf8().constData()));
    g_hash_table_insert(attributes, g_strdup("account"), g_strdup(key.c_str()));
    return attributes;
}

// Attribute values travel as C strings: a key with a NUL byte would silently name another item.
bool isUsableKey(const std::string &key)
{
    if (key.find('\0') == std::string::npos)
        return true;
    qCDebug(lcHostKeychain) << "a key with a NUL character is refused";
    return false;
}

bool isValidUtf8(const char *data, std::size_t size)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() is lazy: the conversion (and so the check) runs when it becomes a QString.
    const QString decoded = decoder.decode(QByteArrayView(data, static_cast<qsizetype>(size)));
    return !decoder.hasError();
}

// GLib delivers completions through its default main context, which Qt's usual dispatcher
// runs. Under any other dispatcher the context is turned by hand while a call is pending.
bool qtRunsGlibContext()
{
    const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    return dispatcher && dispatcher->inherits("QEventDispatcherGlib");
}

} // namespace

// One call in flight. It lives until GLib reports the call's end (which cancellation
// hastens), even when the answer was already given by the time limit or the bridge is gone.
struct KeychainBridge::Operation {
    KeychainBridge *bridge = nullptr; // null once answered or abandoned
    GCancellable *cancellable = g_cancellable_new();
    QTimer limit;
    QTimer pump;
    std::function<void(GAsyncResult *)> onResult;

    ~Operation() { g_object_unref(cancellable); }

    // Called once GLib reported the call's end: logs a failure, clears the error and hands back
    // the bridge still waiting for the answer, or nullptr when the call was abandoned (time
    // limit, bridge gone), whose cancellation error says nothing new.
    KeychainBridge *settle(const char *what, GError *&error)
    {
        KeychainBridge *waiting = bridge;
        if (waiting) {
            if (error)
                qCWarning(lcHostKeychain) << what << "failed:" << error->message;
            waiting->finish(this);
        }
        g_clear_error(&error);
        return waiting;
    }

    static void completed(GObject *, GAsyncResult *result, gpointer data)
    {
        auto *op = static_cast<Operation *>(data);
        op->onResult(result);
        delete op;
    }
};

KeychainBridge::KeychainBridge(QString service, QObject *parent) : QObject(parent), service_(std::move(service)) {}

KeychainBridge::~KeychainBridge()
{
    for (Operation *op : pending_) {
        op->bridge = nullptr;
        op->limit.stop();
        g_cancellable_cancel(op->cancellable);
    }
}

QString KeychainBridge::defaultService()
{
    const QString id = QGuiApplication::desktopFileName();
    return id.isEmpty() ? QStringLiteral("com.corvanta.ai.desktop.macos") : id;
}

KeychainBridge::Operation *KeychainBridge::begin(std::function<void()> onTimeout)
{
    auto *op = new Operation;
    op->bridge = this;
    op->limit.setSingleShot(true);
    QObject::connect(&op->limit, &QTimer::timeout, [op, onTimeout = std::move(onTimeout)]() {
        if (!op->bridge)
            return;
        qCWarning(lcHostKeychain) << "the Secret Service did not answer within" << op->limit.interval() << "ms";
        op->bridge->finish(op);
        g_cancellable_cancel(op->cancellable);
        onTimeout();
    });
    op->limit.start(timeLimitMs_);
    if (!qtRunsGlibContext()) {
        QObject::connect(&op->pump, &QTimer::timeout, [] { g_main_context_iteration(nullptr, FALSE); });
        op->pump.start(10);
    }
    pending_.push_back(op);
    return op;
}

void KeychainBridge::finish(Operation *op)
{
    op->limit.stop();
    op->bridge = nullptr;
    pending_.erase(std::remove(pending_.begin(), pending_.end(), op), pending_.end());
}

void KeychainBridge::read(const std::string &key, ReadDone done)
{
    if (!isUsableKey(key)) {
        done(std::nullopt);
        return;
    }
    Operation *op = begin([done] { done(std::nullopt); });
    op->onResult = [op, done](GAsyncResult *result) {
        GError *error = nullptr;
        SecretValue *value = secret_password_lookup_binary_finish(result, &error);
        std::optional<std::string> text;
        if (value) {
            gsize size = 0;
            const gchar *data = secret_value_get(value, &size);
            if (isValidUtf8(data, size))
                text = std::string(data, size);
            else
                qCDebug(lcHostKeychain) << "a stored value is not UTF-8 text; read as absent";
            secret_value_unref(value);
        }
        if (op->settle("reading a key", error))
            done(std::move(text));
    };
    GHashTable *attributes = itemAttributes(service_, key);
    secret_password_lookupv(keychainSchema(), attributes, op->cancellable, &Operation::completed, op);
    g_hash_table_unref(attributes);
}

void KeychainBridge::write(const std::string &key, const std::string &value, BoolDone done)
{
    if (!isUsableKey(key)) {
        done(false);
        return;
    }
    // Stored first, so that a failed or timed-out store leaves the old item as it was. Storing
    // replaces only an item written under this schema; an item another program wrote for the
    // same service and account would survive beside ours and could be read back instead, so
    // those go once ours is safely stored. (The completion runs only while the bridge exists,
    // so `this` is valid there.)
    store(key, value, [this, key, done = std::move(done)](bool stored) {
        if (!stored) {
            done(false);
            return;
        }
        removeStrayItems(key, [done] { done(true); });
    });
}

void KeychainBridge::store(const std::string &key, const std::string &value, BoolDone done)
{
    Operation *op = begin([done] { done(false); });
    op->onResult = [op, done](GAsyncResult *result) {
        GError *error = nullptr;
        const bool stored = secret_password_store_finish(result, &error) && !error;
        if (op->settle("storing a key", error))
            done(stored);
    };
    GHashTable *attributes = itemAttributes(service_, key);
    SecretValue *secret = secret_value_new(value.data(), static_cast<gssize>(value.size()), "text/plain");
    const QByteArray label = QStringLiteral("CORVANTA AI (%1)").arg(QString::fromStdString(key)).toUtf8();
    // Storing replaces an item with the same attributes (this schema's name among them).
    secret_password_storev_binary(keychainSchema(), attributes, SECRET_COLLECTION_DEFAULT, label.constData(), secret,
                                  op->cancellable, &Operation::completed, op);
    secret_value_unref(secret);
    g_hash_table_unref(attributes);
}

void KeychainBridge::removeStrayItems(const std::string &key, std::function<void()> done)
{
    Operation *op = begin(done);
    op->onResult = [op, done](GAsyncResult *result) {
        GError *error = nullptr;
        auto items = std::shared_ptr<GList>(secret_service_search_finish(nullptr, result, &error),
                                            [](GList *list) { g_list_free_full(list, g_object_unref); });
        if (KeychainBridge *bridge = op->settle("looking for other programs' items of a key", error))
            bridge->deleteStrayItems(items, items.get(), done);
    };
    GHashTable *attributes = itemAttributes(service_, key);
    secret_service_search(nullptr, keychainSchema(), attributes, SECRET_SEARCH_ALL, op->cancellable,
                          &Operation::completed, op);
    g_hash_table_unref(attributes);
}

void KeychainBridge::deleteStrayItems(std::shared_ptr<GList> items, GList *next, std::function<void()> done)
{
    // Ours is the one item with this schema's name (storing replaced any other); a locked item
    // is left alone, as removing it would ask the user to unlock the keyring.
    while (next) {
        auto *item = static_cast<SecretItem *>(next->data);
        const gchar *schemaName = secret_item_get_schema_name(item);
        if (!secret_item_get_locked(item) && g_strcmp0(schemaName, keychainSchema()->name) != 0)
            break;
        next = next->next;
    }
    if (!next) {
        done();
        return;
    }
    auto *item = static_cast<SecretItem *>(next->data);
    Operation *op = begin(done);
    op->onResult = [op, item, items, rest = next->next, done](GAsyncResult *result) {
        GError *error = nullptr;
        (void)secret_item_delete_finish(item, result, &error);
        if (KeychainBridge *bridge = op->settle("removing another program's item of a key", error))
            bridge->deleteStrayItems(items, rest, done);
    };
    secret_item_delete(item, op->cancellable, &Operation::completed, op);
}

void KeychainBridge::remove(const std::string &key, BoolDone done)
{
    if (!isUsableKey(key)) {
        done(false);
        return;
    }
    Operation *op = begin([done] { done(false); });
    op->onResult = [op, done](GAsyncResult *result) {
        GError *error = nullptr;
        // FALSE without an error means nothing matched: the key is absent, which is success.
        (void)secret_password_clear_finish(result, &error);
        const bool gone = !error;
        if (op->settle("removing a key", error))
            done(gone);
    };
    GHashTable *attributes = itemAttributes(service_, key);
    secret_password_clearv(keychainSchema(), attributes, op->cancellable, &Operation::completed, op);
    g_hash_table_unref(attributes);
}
