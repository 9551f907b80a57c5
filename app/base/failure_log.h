#pragma once

#include <QString>

#include <exception>

// A short description of a caught failure for a log line: its kind, its HTTP status or host
// code when it has one, and its message. Messages of the cloud client and the host never
// carry tokens or passwords; callback URLs (which do) are never put into one.
QString describeFailure(const std::exception_ptr &failure);
