#pragma once

#include <QLoggingCategory>

// The application library's logging categories. Only critical lines print by default; QT_LOGGING_RULES turns
// them on (for example "corvanta.*.debug=true"). No line may carry a token, password, code or key.
Q_DECLARE_LOGGING_CATEGORY(lcCloud)    // cloud calls and how their replies were judged
Q_DECLARE_LOGGING_CATEGORY(lcSession)  // session guard, store, restore and refresh
Q_DECLARE_LOGGING_CATEGORY(lcChannels) // calls to the host and their failures
Q_DECLARE_LOGGING_CATEGORY(lcUi)       // pages, dialogs, navigation
Q_DECLARE_LOGGING_CATEGORY(lcPlayer)   // the recording player's calls
Q_DECLARE_LOGGING_CATEGORY(lcPdf)      // PDF export payloads and answers
