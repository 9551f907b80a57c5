#pragma once

#include <QString>

#include <stdexcept>

// A failure the application raises itself, carrying a message meant for the user. Its text
// form (what()) is "Exception: " + message; pages that show it strip that first prefix.
class AppException : public std::runtime_error {
public:
    explicit AppException(const QString &message)
        : std::runtime_error(("Exception: " + message).toStdString()), message_(message)
    {
    }

    const QString &message() const { return message_; }
    QString toString() const { return QString::fromStdString(what()); }

private:
    QString message_;
};
