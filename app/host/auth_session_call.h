#pragma once

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>

#include "engine/value.h"

// The host's browser sign-in session on "corvanta.ai/auth_session".

// The text of a sign-in given up on: its answer came too late, or its caller stopped waiting.
inline constexpr char kSignInAbandoned[] = "로그인 응답이 늦어 취소했습니다. 다시 시도해주세요.";

// Asks the host to open the address in the browser ("startAuthSession" with the callback
// scheme) and answers the callback URL it returns, waiting at most `limit`.
QCoro::Task<QString> startAuthSession(QUrl address, QString callbackScheme, std::chrono::milliseconds limit);

// The callback URL that a "startAuthSession" call answers, awaited for at most `limit`. Fails
// with an AuthException carrying the text shown to the user when the limit passes (the host
// is then told to end its session, and its late answer is dropped; the browser window stays
// open) or when the answer holds no URL text; the host's own failures pass unchanged.
QCoro::Task<QString> awaitAuthSessionAnswer(QCoro::Task<engine::Value> answer, std::chrono::milliseconds limit);

// Tells the host that nobody waits for its browser sign-in any more ("cancelAuthSession"), so
// that the next URL it is handed takes the ordinary queue instead of answering a dead call.
// Runs on its own. A host without the method (not implemented) or one that fails the call
// changes nothing.
void cancelAuthSession();
