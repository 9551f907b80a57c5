#pragma once

#include <optional>
#include <string>

namespace localcloud {

struct Cloud;

// Stored objects live under <data-dir>/storage/<bucket>/ under a name derived from the
// object's path, so that no outside text ever becomes a file path.
std::string objectFilePath(const Cloud &cloud, const std::string &bucket, const std::string &name);

// A file of its own for each stored version of an object: a new version is complete on disk
// before the row that names it commits, and the version it replaced is removed after.
std::string newObjectVersionPath(const Cloud &cloud, const std::string &bucket, const std::string &name);

// Writes atomically and durably (temporary ".part-" file, flushed, then renamed); throws on failure.
void writeObjectFile(const std::string &path, const std::string &bytes);
std::optional<std::string> readObjectFile(const std::string &path);
void removeObjectFile(const std::string &path);

// Clears what an interrupted run leaves behind: unfinished ".part-" files, and stored
// versions of uploaded objects that no row names. Runs before the server takes requests.
void removeUnfinishedObjectFiles(Cloud &cloud);

// "a/b.png" style object names: no empty, "." or ".." segments, no control characters.
bool isValidObjectName(const std::string &name);

} // namespace localcloud
