#include "supabase/errors.h"

#include "wire.h"

namespace supabase {

namespace {

std::string describe(int status, const Json &details, const std::string &reasonPhrase)
{
    return "FunctionException(status: " + std::to_string(status) + ", details: " + detail::textOf(details) +
           ", reasonPhrase: " + reasonPhrase + ")";
}

} // namespace

FunctionException::FunctionException(int status, Json details, std::string reasonPhrase)
    : std::runtime_error(describe(status, details, reasonPhrase)), status_(status), details_(std::move(details)),
      reasonPhrase_(std::move(reasonPhrase))
{
}

bool isNetworkFailure(const std::exception &error)
{
    if (dynamic_cast<const NetworkException *>(&error))
        return true;
    const auto *auth = dynamic_cast<const AuthException *>(&error);
    return auth && auth->isNetworkFailure();
}

bool isNetworkFailure(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        return isNetworkFailure(failure);
    } catch (...) {
        // Not a std::exception, so not one of the client's: not a network failure.
    }
    return false;
}

} // namespace supabase
