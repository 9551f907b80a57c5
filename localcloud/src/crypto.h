#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace localcloud::crypto {

// Cryptographically strong random bytes (OpenSSL); throws when the generator fails.
std::string randomBytes(std::size_t count);
std::string randomHex(std::size_t byteCount);
// Decimal digits drawn without modulo bias.
std::string randomDigits(std::size_t count);
std::string uuidV4();

std::string sha256Hex(std::string_view data);
std::string hexEncode(std::string_view bytes);   // lower-case
std::string hmacSha256(std::string_view key, std::string_view data);
bool constantTimeEquals(std::string_view a, std::string_view b);

std::string base64Encode(std::string_view data);       // standard alphabet, padded
std::string base64UrlEncode(std::string_view data);    // URL alphabet, unpadded
std::optional<std::string> base64UrlDecode(std::string_view text);

// Salted PBKDF2-SHA256 in one self-describing text: "pbkdf2-sha256$iterations$salt$hash".
std::string hashPassword(std::string_view password);
bool verifyPassword(std::string_view password, std::string_view stored);

} // namespace localcloud::crypto
