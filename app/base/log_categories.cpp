#include "log_categories.h"

Q_LOGGING_CATEGORY(lcCloud, "corvanta.app.cloud", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcSession, "corvanta.app.session", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcChannels, "corvanta.app.channels", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcUi, "corvanta.app.ui", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcPlayer, "corvanta.app.player", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcPdf, "corvanta.app.pdf", QtCriticalMsg)
