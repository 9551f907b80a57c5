#pragma once

#include <string>
#include <string_view>

namespace localcloud {

// Trimmed and lower-cased as the auth service keeps addresses: letters of every script, not
// only ASCII, so that an address written in another case finds the same account.
std::string normaliseEmail(std::string_view email);

// An address mail could be sent to: one "@" between a local part of dot-separated atoms
// (ASCII letters and digits, the symbols an address allows, visible characters beyond ASCII)
// and a domain of two or more dot-separated labels of at most 63 bytes (letters, digits, inner
// hyphens), at most 64 bytes before the "@" and 254 in all. Expects a normalised address.
bool isValidEmail(std::string_view email);

} // namespace localcloud
