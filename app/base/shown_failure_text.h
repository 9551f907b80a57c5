#pragma once

#include <QString>

#include <exception>

// A failure's text as pages show it: its text form with the first "Exception: " removed, so
// that the application's own failures read as their bare message.
QString shownFailureText(const std::exception &error);

// How much of a text that came with a handed link is shown or logged: enough for any service's
// failure text.
inline constexpr qsizetype maxHandedLinkTextLength = 200;

// A text that came with a link handed to the program (its sender wrote it, and it may be as long
// as the link), as the sign-in page shows it and the log records it: on one line, cut after
// maxHandedLinkTextLength characters (an ellipsis marks the cut).
QString handedLinkText(const QString &text);
