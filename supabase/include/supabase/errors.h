#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "supabase/json.h"

namespace supabase {

// Failures of the client. Every kind derives from std::exception and its what() is the
// message, so callers can show or map it without knowing the kind.
//
// Which kind a failure takes:
// - auth operations: AuthException, also when the server cannot be reached (then without a
//   status and isNetworkFailure() true), like the hosted auth client's retryable fetch error,
//   and when a server failure (5xx) comes without the auth service's JSON, e.g. a proxy's
//   page (then with its status and isNetworkFailure() true);
// - table reads and RPC: PostgrestException for an answer outside 200..299 or a malformed one;
// - edge functions: FunctionException for an answer outside 200..299;
// - storage: StorageException for an answer outside 200..299;
// - database, functions and storage requests that get no HTTP answer at all (refused
//   connection, DNS, TLS, reset, no progress for the stall limit, a body cut short):
//   NetworkException.
//
// isNetworkFailure() tells the two apart for any of them: a network failure says nothing about
// whether the server would accept the request, so a caller must not act on it as a refusal.

class AuthException : public std::runtime_error {
public:
    explicit AuthException(const std::string &message, std::optional<int> statusCode = std::nullopt,
                           std::optional<std::string> code = std::nullopt)
        : std::runtime_error(message), statusCode_(statusCode), code_(std::move(code))
    {
    }

    // The auth service could not be reached: no HTTP answer came, or only a server's (or a
    // proxy's) error page in its place (then with that answer's status).
    static AuthException networkFailure(const std::string &message, std::optional<int> statusCode = std::nullopt)
    {
        AuthException error(message, statusCode);
        error.networkFailure_ = true;
        return error;
    }

    std::string message() const { return what(); }
    // HTTP status of the refusing answer; none for failures found by the client itself.
    std::optional<int> statusCode() const { return statusCode_; }
    // The auth service's machine-readable error code ("invalid_credentials", ...), when given.
    const std::optional<std::string> &code() const { return code_; }
    bool isNetworkFailure() const { return networkFailure_; }

private:
    std::optional<int> statusCode_;
    std::optional<std::string> code_;
    bool networkFailure_ = false;
};

class PostgrestException : public std::runtime_error {
public:
    explicit PostgrestException(const std::string &message, std::string code = {}, std::string details = {},
                                std::string hint = {})
        : std::runtime_error(message), code_(std::move(code)), details_(std::move(details)), hint_(std::move(hint))
    {
    }

    std::string message() const { return what(); }
    const std::string &code() const { return code_; }
    const std::string &details() const { return details_; }
    const std::string &hint() const { return hint_; }

private:
    std::string code_;
    std::string details_;
    std::string hint_;
};

class StorageException : public std::runtime_error {
public:
    StorageException(const std::string &message, int status) : std::runtime_error(message), status_(status) {}

    std::string message() const { return what(); }
    int status() const { return status_; }

private:
    int status_;
};

// An edge function answered with a status outside 200..299. details is the decoded body:
// JSON when it parses, else the text as a JSON string, null when empty.
class FunctionException : public std::runtime_error {
public:
    FunctionException(int status, Json details, std::string reasonPhrase);

    int status() const { return status_; }
    const Json &details() const { return details_; }
    const std::string &reasonPhrase() const { return reasonPhrase_; }

private:
    int status_;
    Json details_;
    std::string reasonPhrase_;
};

// No HTTP answer at all; the message is the transport's description.
class NetworkException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when the failure is the network's (no HTTP answer), whichever part of the client
// raised it; false for the server's answers and for everything else.
bool isNetworkFailure(const std::exception &error);
bool isNetworkFailure(const std::exception_ptr &error);

} // namespace supabase
