#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>

#include "engine/value.h"

// The callback URL that the host's browser sign-in session answers, awaited for at most
// `limit`. Fails with an AuthException carrying the text shown to the user when the limit
// passes or the answer holds no URL text; the host's own failures pass unchanged. A late
// answer is dropped (the browser window stays open).
QCoro::Task<QString> awaitAuthSessionAnswer(QCoro::Task<engine::Value> answer, std::chrono::milliseconds limit);
