#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

class SignInHarness;

// The ways a cloud call fails in the field, as the local cloud's route faults reproduce them
// end to end, and the checks every fault case makes on what the user is left with. Suites
// describe their cases as rows (call × fault) and drive the call themselves.

enum class CloudFault {
    ServerErrorJson,   // 500 with a JSON body
    ServerErrorHtml,   // 500 with a proxy's HTML page
    MalformedJson,     // 200 whose body breaks off inside the JSON
    EmptyOk,           // 200 without a body
    Slow,              // answered after the call's limit (or a long delay where it has none)
    CutMidBody,        // the connection closes halfway through the declared body
    ExpiredTokenRefreshFails, // the access token has expired and its refresh answers 500
    RefreshRefused,    // the auth server refuses the refresh token outright (400)
};
Q_DECLARE_METATYPE(CloudFault)

// The faults every call meets; RefreshRefused is the counter-case of the session checks.
const QList<CloudFault> &networkFaults();
QString faultName(CloudFault fault);

// The message of the injected 500 JSON body: the text a screen shows when it passes the
// server's own message on.
QString injectedServerMessage();

inline const QString refreshPath = QStringLiteral("/auth/v1/token");

struct FaultTiming {
    int delayMs = 0;        // how late the Slow fault answers
    bool slowFails = false; // Slow answers with the 500 JSON once the delay has passed
    int times = 0;          // requests affected; 0: every one until the faults are cleared
};

// Makes the next requests to that path of the suite's local cloud fail that way (for
// ExpiredTokenRefreshFails and RefreshRefused the path is the token refresh's, whatever is
// given; the short token lifetime is the caller's, see shortLivedTokens). False when the
// control surface refused.
bool injectCloudFault(CloudFault fault, const QString &path, const FaultTiming &timing = {});
// Tokens issued from now on expire within the refresh margin of the client, so that every
// guarded call refreshes first.
bool shortLivedTokens();
// Route faults, the gate answer and token lifetimes back to normal.
bool clearCloudFaults();

// What the user must see after a fault: nothing (no dialog at all) or one dialog.
struct ExpectedSight {
    QString title;   // empty: silence
    QString message; // empty with a title: any text without a failure's "Exception: " prefix
    static ExpectedSight silence() { return {}; }
    static ExpectedSight dialog(const QString &title, const QString &message = {})
    {
        return {title, message};
    }
    bool silent() const { return title.isEmpty(); }
};

// Waits up to limitMs for the expected dialog (for silence: watches the whole time that none
// opens). Empty when the window shows what was expected, else what it showed instead.
QString checkSight(const SignInHarness &app, const ExpectedSight &expected, int limitMs);
