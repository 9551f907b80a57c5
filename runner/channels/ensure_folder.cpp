#include "ensure_folder.h"

#include <system_error>

std::string ensureFolder(const std::filesystem::path &folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return error.message();
    // A file that already has the folder's name must not pass for the folder.
    if (!std::filesystem::is_directory(folder, error))
        return error ? error.message() : folder.string() + " exists and is not a folder.";
    return {};
}
