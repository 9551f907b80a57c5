#pragma once

#include <QLoggingCategory>

// The host's logging categories. Only critical lines print by default; QT_LOGGING_RULES turns them on
// (for example "corvanta.*.debug=true"). No line may carry a token, password, code or key.
Q_DECLARE_LOGGING_CATEGORY(lcHost)     // start-up, window, single instance, URL hand-over
Q_DECLARE_LOGGING_CATEGORY(lcChannels) // method channel calls and their failures
Q_DECLARE_LOGGING_CATEGORY(lcKeychain) // Secret Service calls (never the stored values)
Q_DECLARE_LOGGING_CATEGORY(lcPlayer)   // audio playback
Q_DECLARE_LOGGING_CATEGORY(lcPdf)      // PDF writing
