#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "database.h"
#include "json.h"

namespace localcloud::users {

std::optional<Database::Row> findByEmail(Database &db, const std::string &email);
std::optional<Database::Row> findById(Database &db, const std::string &id);

// Every access token carries the user metadata, and a token has to fit the 8 KiB header line
// the server reads, with the longest address and the rest of its claims: this bound on the
// metadata's JSON text leaves room for all of that.
inline constexpr std::size_t kMaxUserMetadataBytes = 4096;

bool metadataFits(const Json &userMetadata);
// The refusal's text for metadata that does not fit.
std::string metadataTooLargeText();

// The user metadata of an e-mail sign-up: the data sent with it, then the auth service's own keys.
Json signUpMetadata(const std::string &email, const std::string &userId, const RequestJson &data, bool confirmed);

// How long a sign-up's confirmation link works.
inline constexpr std::int64_t kConfirmationLifetimeMs = 24LL * 3600 * 1000;

// Creates a user with an e-mail identity under `id` (crypto::uuidV4). The password comes
// hashed (crypto::hashPassword), so that the slow hash runs outside any transaction.
void createEmailUser(Database &db, const std::string &id, const std::string &email, const std::string &passwordHash,
                     const Json &userMetadata, bool confirmed);

// A sign-up again of an address that is not confirmed yet: the account takes this sign-up's
// password and metadata (what a link mailed from now on confirms); each link mailed before
// keeps the sign-up it was sent for.
void restartSignUp(Database &db, const std::string &userId, const std::string &passwordHash, const Json &userMetadata);

// Links a provider identity (apple, google) to the user when it has none yet.
void linkProviderIdentity(Database &db, const std::string &userId, const std::string &provider);

// The auth service's user object, keys in the service's order; null when there is no such user.
Json userJson(Database &db, const std::string &userId);

// Merges `data` into user_metadata: keys are set, a null value removes its key. False, and
// nothing changed, when the result would not fit (metadataFits).
bool mergeUserMetadata(Database &db, const std::string &userId, const RequestJson &data);

// The password comes hashed (crypto::hashPassword).
void setPassword(Database &db, const std::string &userId, const std::string &passwordHash);

// How long after the request an account deletion takes effect; signing in meanwhile cancels it.
inline constexpr std::int64_t kDeletionGraceMs = 30LL * 24 * 3600 * 1000;

// When a requested account deletion takes effect: the grace period after the request.
// nullopt when no deletion is requested.
std::optional<std::string> dataDeletionAt(const Database::Row &user);

} // namespace localcloud::users
