// Control surface: set a user's membership, free allowance, recorder, pending plan change and
// scheduled deletion directly.

#include "clock.h"
#include "cloud.h"
#include "control_routes.h"
#include "http.h"
#include "membership.h"
#include "users.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace localcloud {
namespace {

using http::Service;

enum class Kind { Text, Integer, Flag, Time };

struct Field {
    const char *key;      // JSON key accepted
    const char *column;   // fixed column name it sets
    Kind kind;
};

const std::vector<Field> kMembershipFields = {
    {"plan", "plan", Kind::Text},
    {"status", "status", Kind::Text},
    {"provider", "provider", Kind::Text},
    {"startedAt", "started_at", Kind::Time},
    {"periodStartedAt", "period_started_at", Kind::Time},
    {"periodEndsAt", "period_ends_at", Kind::Time},
    {"cancelAtPeriodEnd", "cancel_at_period_end", Kind::Flag},
    {"paymentFailedCount", "payment_failed_count", Kind::Integer},
    {"refundUntil", "refund_until", Kind::Time},
    {"hasUsageAfterPayment", "has_usage_after_payment", Kind::Flag},
    {"refundStatus", "refund_status", Kind::Text},
    {"everSubscribed", "ever_subscribed", Kind::Flag},
};

const std::vector<Field> kUsageFields = {
    {"freeTotalSeconds", "free_total_seconds", Kind::Integer},
    {"freeUsedSeconds", "free_used_seconds", Kind::Integer},
    {"freeNoteTotalCount", "free_note_total", Kind::Integer},
    {"freeNoteUsedCount", "free_note_used", Kind::Integer},
};

std::optional<Database::Param> fieldValue(const Field &field, const RequestJson &value)
{
    if (value.is_null())
        return field.kind == Kind::Time ? std::optional<Database::Param>(nullptr) : std::nullopt;
    switch (field.kind) {
    case Kind::Text:
    case Kind::Time:
        if (value.is_string())
            return Database::Param(value.get<std::string>());
        return std::nullopt;
    case Kind::Integer:
        // Counts and seconds stay far from where the sums made of them would overflow.
        if (value.is_number_integer() && value.get<std::int64_t>() >= 0
            && value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max())
            return Database::Param(value.get<long long>());
        return std::nullopt;
    case Kind::Flag:
        if (value.is_boolean())
            return Database::Param(value.get<bool>());
        return std::nullopt;
    }
    return std::nullopt;
}

// Applies the known keys of the body to the user's row of `table`; unknown keys or wrongly
// typed values refuse the whole request.
void setFields(const httplib::Request &req, httplib::Response &res, Cloud &cloud, const char *table,
               const std::vector<Field> &fields)
{
    const auto body = http::jsonObjectBody(req, res, Service::Control);
    if (!body)
        return;
    const auto userId = controlTargetUser(*body, res, cloud);
    if (!userId)
        return;
    std::string assignments;
    std::vector<Database::Param> params;
    for (const auto &[key, value] : body->items()) {
        if (key == "email")
            continue;
        const Field *field = nullptr;
        for (const auto &candidate : fields)
            if (key == candidate.key)
                field = &candidate;
        const auto param = field ? fieldValue(*field, value) : std::nullopt;
        if (!param) {
            http::sendError(res, Service::Control, 400, "invalid_field", "unknown or wrongly typed field: " + key);
            return;
        }
        assignments += (assignments.empty() ? "" : ", ") + std::string(field->column) + " = ?";
        params.push_back(*param);
    }
    // Creates the row with its defaults first.
    if (std::string(table) == "memberships")
        membership::current(cloud.db, *userId);
    else
        membership::usage(cloud.db, *userId);
    if (!assignments.empty()) {
        params.emplace_back(*userId);
        cloud.db.execute("UPDATE " + std::string(table) + " SET " + assignments + " WHERE user_id = ?", params);
    }
    http::sendJson(res, 200, {{"success", true}});
}

void setDevice(const httplib::Request &req, httplib::Response &res, Cloud &cloud)
{
    const auto body = http::jsonObjectBody(req, res, Service::Control);
    if (!body)
        return;
    const auto userId = controlTargetUser(*body, res, cloud);
    if (!userId)
        return;
    if (body->value("remove", false) == true) {
        cloud.db.execute("DELETE FROM devices WHERE user_id = ?", {*userId});
        http::sendJson(res, 200, {{"success", true}});
        return;
    }
    const auto product = http::stringField(*body, "productName");
    const auto serial = http::stringField(*body, "serialNumber");
    if (!product || !serial) {
        http::sendError(res, Service::Control, 400, "invalid_request", "expected {email, productName, serialNumber} or {email, remove: true}");
        return;
    }
    cloud.db.execute("INSERT INTO devices (user_id, product_name, serial_number, registered_at) VALUES (?, ?, ?, ?)"
                     " ON CONFLICT(user_id) DO UPDATE SET product_name = excluded.product_name,"
                     " serial_number = excluded.serial_number",
                     {*userId, *product, *serial, isoNow()});
    http::sendJson(res, 200, {{"success", true}});
}

// Changes the amount of the user's pending plan change behind the application's back, as
// when the provider's proration moves between the preview and the confirmation.
void setPendingProration(const httplib::Request &req, httplib::Response &res, Cloud &cloud)
{
    const auto body = http::jsonObjectBody(req, res, Service::Control);
    if (!body)
        return;
    const auto userId = controlTargetUser(*body, res, cloud);
    if (!userId)
        return;
    const auto cents = body->find("prorationCents");
    if (cents == body->end() || !cents->is_number_integer()) {
        http::sendError(res, Service::Control, 400, "invalid_request", "expected {email, prorationCents (integer)}");
        return;
    }
    if (cloud.db.execute("UPDATE memberships SET preview_proration = ? WHERE user_id = ? AND preview_at IS NOT NULL",
                         {cents->get<long long>(), *userId})
        == 0) {
        http::sendError(res, Service::Control, 400, "no_preview", "the user has no plan change preview pending");
        return;
    }
    http::sendJson(res, 200, {{"success", true}});
}

// {"email", "dataDeletionAt": ISO-8601 or null}: schedules the account's deletion for that
// moment (as if requested one grace period earlier) or withdraws it.
void setAccountDeletion(const httplib::Request &req, httplib::Response &res, Cloud &cloud)
{
    const auto body = http::jsonObjectBody(req, res, Service::Control);
    if (!body)
        return;
    const auto userId = controlTargetUser(*body, res, cloud);
    if (!userId)
        return;
    const auto at = body->find("dataDeletionAt");
    const auto millis = at != body->end() && at->is_string() ? millisFromIso(at->get<std::string>()) : std::nullopt;
    if (at == body->end() || (!at->is_null() && !millis)) {
        http::sendError(res, Service::Control, 400, "invalid_request", "expected {email, dataDeletionAt: ISO-8601 or null}");
        return;
    }
    const std::optional<std::string> requestedAt =
        millis ? std::optional(isoFromMillis(*millis - users::kDeletionGraceMs)) : std::nullopt;
    cloud.db.execute("UPDATE users SET deletion_requested_at = ? WHERE id = ?", {requestedAt, *userId});
    http::sendJson(res, 200, {{"success", true}});
}

} // namespace

std::optional<std::string> controlTargetUser(const RequestJson &body, httplib::Response &res, Cloud &cloud)
{
    const auto email = http::stringField(body, "email");
    const auto user = email ? users::findByEmail(cloud.db, *email) : std::nullopt;
    if (!user) {
        http::sendError(res, Service::Control, email ? 404 : 400, "unknown_user", "expected the e-mail of an existing user");
        return std::nullopt;
    }
    return user->text("id");
}

void registerAccountControlRoutes(httplib::Server &server, Cloud &cloud)
{
    server.Post("/__control/membership", [&cloud](const httplib::Request &req, httplib::Response &res) {
        setFields(req, res, cloud, "memberships", kMembershipFields);
    });
    server.Post("/__control/usage", [&cloud](const httplib::Request &req, httplib::Response &res) {
        setFields(req, res, cloud, "ai_usage", kUsageFields);
    });
    server.Post("/__control/device", [&cloud](const httplib::Request &req, httplib::Response &res) {
        setDevice(req, res, cloud);
    });
    server.Post("/__control/proration", [&cloud](const httplib::Request &req, httplib::Response &res) {
        setPendingProration(req, res, cloud);
    });
    server.Post("/__control/account-deletion", [&cloud](const httplib::Request &req, httplib::Response &res) {
        setAccountDeletion(req, res, cloud);
    });
}

} // namespace localcloud
