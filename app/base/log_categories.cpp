#include "log_categories.h"

Q_LOGGING_CATEGORY(lcCloud, "corvanta.cloud", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcSession, "corvanta.session", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcChannels, "corvanta.channels", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcUi, "corvanta.ui", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcPlayer, "corvanta.player", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcPdf, "corvanta.pdf", QtCriticalMsg)
