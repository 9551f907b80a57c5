#pragma once

#include <QLoggingCategory>

// The engine's own lines (undecodable messages, calls with nobody to deliver to). Silent below
// critical unless QT_LOGGING_RULES turns it on, like every category of the program.
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
