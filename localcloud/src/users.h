#pragma once

#include <optional>
#include <string>

#include "database.h"
#include "json.h"

namespace localcloud::users {

// Trimmed and lower-cased, as the auth service keeps addresses.
std::string normaliseEmail(const std::string &email);
bool isValidEmail(const std::string &email);

std::optional<Database::Row> findByEmail(Database &db, const std::string &email);
std::optional<Database::Row> findById(Database &db, const std::string &id);

// Creates a user with an e-mail identity; answers its id. The password comes hashed
// (crypto::hashPassword), so that the slow hash runs outside any transaction.
std::string createEmailUser(Database &db, const std::string &email, const std::string &passwordHash,
                            const RequestJson &extraMetadata, bool confirmed);

// Links a provider identity (apple, google) to the user when it has none yet.
void linkProviderIdentity(Database &db, const std::string &userId, const std::string &provider);

// The auth service's user object, keys in the service's order; null when there is no such user.
Json userJson(Database &db, const std::string &userId);

// Merges `data` into user_metadata: keys are set, a null value removes its key.
void mergeUserMetadata(Database &db, const std::string &userId, const RequestJson &data);

void setPassword(Database &db, const std::string &userId, const std::string &password);

// How long after the request an account deletion takes effect; signing in meanwhile cancels it.
inline constexpr std::int64_t kDeletionGraceMs = 7LL * 24 * 3600 * 1000;

// When a requested account deletion takes effect: the grace period after the request.
// nullopt when no deletion is requested.
std::optional<std::string> dataDeletionAt(const Database::Row &user);

} // namespace localcloud::users
