#pragma once

#include <QLoggingCategory>

namespace supabase::detail {

// The client's own lines ("corvanta.app.cloud.client"): only critical ones print by default, like
// the application's categories. Requests are named by method and path only: queries and
// bodies may hold tokens or passwords.
Q_DECLARE_LOGGING_CATEGORY(lcClient)

} // namespace supabase::detail
