#include "engine/platform_exception.h"

namespace engine {

PlatformException::PlatformException(std::string code, std::string message, Value details)
    : std::runtime_error("PlatformException(" + code + ", " + message + ")"),
      code_(std::move(code)), message_(std::move(message)), details_(std::move(details))
{
}

MissingPluginException::MissingPluginException(const std::string &channel, const std::string &method)
    : std::runtime_error("No implementation found for method " + method + " on channel " + channel)
{
}

} // namespace engine
