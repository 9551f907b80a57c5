#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

namespace supabase {

namespace detail {
class Transport;
}

struct FileOptions {
    // Seconds; sent as "cache-control: max-age=<value>".
    QString cacheControl = QStringLiteral("3600");
    // Overwrite an existing object at the path.
    bool upsert = false;
    // Empty sends "application/octet-stream".
    QString contentType;
};

// One storage bucket, reached as Client::storage().from(bucket). Object paths lose leading and
// trailing slashes and repeated slashes, as the hosted storage client does.
class Bucket {
public:
    Bucket(detail::Transport &transport, QString bucket);

    // POST /storage/v1/object/<bucket>/<path> with the bytes as the body. An answer outside
    // 200..299 fails with StorageException (the service's message and the HTTP status); no
    // answer at all fails with NetworkException.
    QCoro::Task<> upload(QString path, QByteArray bytes, FileOptions options = {});

    // <project>/storage/v1/object/public/<bucket>/<path>
    QString getPublicUrl(const QString &path) const;

private:
    QString objectPath(const QString &path) const;

    detail::Transport &transport_;
    QString bucket_;
};

class Storage {
public:
    explicit Storage(detail::Transport &transport);

    Bucket from(const QString &bucket) const;

private:
    detail::Transport &transport_;
};

} // namespace supabase
