#pragma once

#include <optional>
#include <string>

#include "engine/method_channel.h"

// The application's own data folder: $XDG_DATA_HOME (default ~/.local/share) + "/CORVANTA AI".
struct AppStorageFolder {
    std::string path;  // set on success, without a trailing separator
    std::string error; // why the folder could not be located or created
};
AppStorageFolder prepareApplicationSupportDirectory();

// "applicationSupportDirectory": the folder's path, created when missing.
engine::MethodCallHandler appStorageChannelHandler();
