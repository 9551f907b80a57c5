#pragma once

#include <QLoggingCategory>

// The host's logging categories, all under "corvanta.host." so that a line says which side wrote
// it (the application library's are under "corvanta.app."). Only critical lines print by default;
// QT_LOGGING_RULES turns them on (for example "corvanta.host.*.debug=true"). No line may carry a
// token, password, code or key.
Q_DECLARE_LOGGING_CATEGORY(lcHost)         // start-up, window, single instance, URL hand-over
Q_DECLARE_LOGGING_CATEGORY(lcHostChannels) // method channel calls and their failures
Q_DECLARE_LOGGING_CATEGORY(lcHostKeychain) // Secret Service calls (never the stored values)
Q_DECLARE_LOGGING_CATEGORY(lcHostPlayer)   // audio playback
Q_DECLARE_LOGGING_CATEGORY(lcHostPdf)      // PDF writing
