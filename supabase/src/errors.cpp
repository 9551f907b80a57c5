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

} // namespace supabase
