#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// What one end-to-end suite owns, so that suites run side by side: a local cloud of its own on a
// free port with its own data, and an application id of its own (the keychain's service, so that
// the suites' stored sessions stay apart in the one keyring of the test session). Copies of the
// suite's program that it starts (a next launch of the application) share both.
namespace e2e_cloud {

// Starts this suite's local cloud (in a copy the suite started: joins the suite's) and points the
// application's client and product site at it; sets the suite's application id as the desktop
// file name, which the program's keychain service is. Call once the application object exists
// and before the application's first cloud call. False, with error filled, when that failed.
bool start(QString *error);

QString baseUrl();
// POSTs to the control surface; true when it answered success.
bool control(const QString &path, const QJsonObject &body);
// Lines of the cloud's access log that name this method and path (e.g. "POST /auth/v1/token");
// -1 in a copy of the suite's program, which does not see the log.
int logCount(const QString &methodAndPath);
// A session of that user straight from the auth service (its token answer, as the program
// stores it), or an empty text when the sign-in failed.
QByteArray passwordSession(const QString &email, const QString &password);

} // namespace e2e_cloud

// The user's Secret Service under the suite's keychain service, read and written from outside
// with secret-tool.
namespace e2e_keyring {

inline constexpr const char *sessionKey = "supabase_session_json";

// The stored session text, or an empty text when there is none.
QString storedSession();
bool storeSession(const QByteArray &text);
void clearSession();

} // namespace e2e_keyring
