#pragma once

#include <optional>
#include <string>

namespace localcloud {

struct Cloud;

// Stored objects live under <data-dir>/storage/<bucket>/ under a name derived from the
// object's path, so that no outside text ever becomes a file path.
std::string objectFilePath(const Cloud &cloud, const std::string &bucket, const std::string &name);

// Writes atomically (temporary file, then rename); throws on failure.
void writeObjectFile(const std::string &path, const std::string &bytes);
std::optional<std::string> readObjectFile(const std::string &path);

// "a/b.png" style object names: no empty, "." or ".." segments, no control characters.
bool isValidObjectName(const std::string &name);

} // namespace localcloud
