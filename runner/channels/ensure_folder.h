#pragma once

#include <filesystem>
#include <string>

// Creates folder and its parents when missing. Returns why it is not a usable folder afterwards
// (a file may stand in its place), or the empty text when it is one.
std::string ensureFolder(const std::filesystem::path &folder);
