#pragma once

#include <QString>

#include <exception>

// A failure's text as pages show it: its text form with the first "Exception: " removed, so
// that the application's own failures read as their bare message.
QString shownFailureText(const std::exception &error);
