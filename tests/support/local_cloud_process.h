#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Runs the built corvanta-localcloud on a free loopback port with the control surface on
// (unless asked otherwise) and a throw-away data folder; kills it on destruction.
//
//   LocalCloudProcess cloud;
//   QVERIFY2(cloud.start(), qPrintable(cloud.errorString()));
//   cloud.control("release-gate", R"({"success":false})");
//   client(cloud.baseUrl(), cloud.anonKey());
class LocalCloudProcess {
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Reply {
        int status = 0;             // 0 when no answer came (connection failed, time limit)
        QByteArray body;
        Headers headers;
        QByteArray header(const QByteArray &name) const;   // case-insensitive; empty when absent
    };

    // Extra command-line options, e.g. {"--access-token-ttl", "2"}.
    explicit LocalCloudProcess(QStringList extraArguments = {}, bool control = true);
    ~LocalCloudProcess();
    LocalCloudProcess(const LocalCloudProcess &) = delete;
    LocalCloudProcess &operator=(const LocalCloudProcess &) = delete;

    // Starts the program and waits for its listening line. After stop(), starts it again on
    // the same data folder (on a new port).
    bool start(int timeoutMs = 15000);
    // Ends the program (SIGTERM) and waits for it.
    void stop();
    QString errorString() const { return error_; }

    QString baseUrl() const { return baseUrl_; }      // "http://127.0.0.1:PORT"
    quint16 port() const;
    QString anonKey() const;                           // the key the program accepts
    QString dataDir() const { return dataDir_.path(); }

    // One HTTP exchange, redirects not followed; `path` includes any query. No header is
    // added on its own: pass "apikey" and "Authorization" as needed.
    Reply request(const QByteArray &method, const QString &path, const QByteArray &body = {},
                  const Headers &headers = {}, int timeoutMs = 15000) const;
    // Writes `bytes` to a new connection as they are and answers everything read back until the
    // program closes the connection or the time runs out.
    QByteArray raw(const QByteArray &bytes, int timeoutMs = 5000) const;
    // POST /__control/<name> with a JSON body.
    Reply control(const QString &name, const QByteArray &json) const;
    // GET /__outbox?to=<email>: the mails sent to that address, as JSON text.
    QByteArray outboxFor(const QString &email) const;

    // Everything the program wrote to stderr so far (its access log).
    QByteArray log();

private:
    QStringList extraArguments_;
    bool control_;
    QTemporaryDir dataDir_;
    QProcess process_;
    QByteArray stderr_;
    QString baseUrl_;
    QString error_;
};
