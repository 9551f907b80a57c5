#include "log.h"

namespace supabase::detail {

Q_LOGGING_CATEGORY(lcClient, "corvanta.cloud.client", QtCriticalMsg)

} // namespace supabase::detail
