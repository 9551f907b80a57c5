#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>

// What the account suites read and do on the local cloud from outside the application: its
// outbox, plain HTTP requests as a browser makes them, and ready-made confirmed accounts.
namespace account_cloud {

struct Reply {
    int status = 0;
    QByteArray body;
};

// A GET that follows redirects, as a browser opening a link.
Reply get(const QString &url);

// The mails to that address, oldest first.
QJsonArray outbox(const QString &email);
// A field ("link", "code") of the newest mail of that kind to the address; empty when none.
QString newestMail(const QString &email, const QString &kind, const QString &field);

// Signs the address up and opens the confirmation link from its mail; false on any failure.
bool createConfirmedAccount(const QString &email, const QString &password);

// An address no earlier run has used.
QString freshEmail(const QString &prefix);

} // namespace account_cloud
