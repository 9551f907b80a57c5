#include "log_categories.h"

Q_LOGGING_CATEGORY(lcHost, "corvanta.host", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcChannels, "corvanta.channels", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcKeychain, "corvanta.keychain", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcPlayer, "corvanta.player", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcPdf, "corvanta.pdf", QtCriticalMsg)
