#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "database.h"
#include "json.h"

namespace localcloud::membership {

struct Plan {
    const char *name;
    std::int64_t priceKrw;
    std::int64_t periodDays;
};

// "monthly" or "annual"; nullptr for anything else.
const Plan *findPlan(const std::string &name);

// The user's membership row, created when missing and brought up to date: a finished
// period ends the membership when it was cancelled, else renews it.
Database::Row current(Database &db, const std::string &userId);

bool isActive(const Database::Row &row);
// Within the refund window and nothing used since the payment.
bool canRefund(const Database::Row &row, std::int64_t nowMs);

// Managed in the store it was bought in, not through these functions.
bool isStoreManaged(const Database::Row &row);

// Whether the user's last billing status offered a refund.
bool refundWasOffered(Database &db, const std::string &userId);

// Starts a paid period of the plan now (a new purchase or a switch).
void activate(Database &db, const std::string &userId, const Plan &plan);

// Credit of the unused part of the current period, as a negative amount in won
// (the remaining share of the period times the plan's price, rounded).
std::int64_t prorationCents(const Database::Row &row, std::int64_t nowMs);

// The free allowance row, created with the defaults when missing.
Database::Row usage(Database &db, const std::string &userId);

// The "data" objects of the three status functions. The billing status remembers whether
// it offered a refund (see refundWasOffered).
Json billingStatusJson(Database &db, const std::string &userId);
Json aiUsageStatusJson(Database &db, const std::string &userId);
Json storageQuotaJson(Database &db, const std::string &userId);

// Records AI use of a paying member (it ends the refund window).
void noteUsage(Database &db, const std::string &userId);

} // namespace localcloud::membership
