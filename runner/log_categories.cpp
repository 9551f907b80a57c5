#include "log_categories.h"

Q_LOGGING_CATEGORY(lcHost, "corvanta.host.main", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcHostChannels, "corvanta.host.channels", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcHostKeychain, "corvanta.host.keychain", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcHostPlayer, "corvanta.host.player", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcHostPdf, "corvanta.host.pdf", QtCriticalMsg)
