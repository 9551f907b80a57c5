#include "log_category.h"

Q_LOGGING_CATEGORY(lcEngine, "corvanta.engine", QtCriticalMsg)
