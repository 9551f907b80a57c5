#include "log.h"

namespace supabase::detail {

Q_LOGGING_CATEGORY(lcClient, "corvanta.app.cloud.client", QtCriticalMsg)

} // namespace supabase::detail
