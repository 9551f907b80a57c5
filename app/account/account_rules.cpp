#include "account_rules.h"

#include <QRegularExpression>

namespace {

// Whole-text match: anchoredPattern ends in \z, so a trailing line break does not pass as
// the end of the text.
bool matchesWhole(const QRegularExpression &pattern, const QString &text)
{
    return pattern.match(text).hasMatch();
}

} // namespace

bool isValidSignUpEmail(const QString &text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}")));
    return matchesWhole(pattern, text);
}

bool isValidEmail(const QString &text)
{
    // Unicode properties so that every kind of blank counts as one, not only ASCII ones.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[^\\s@]+@[^\\s@]+\\.[^\\s@]+")),
        QRegularExpression::UseUnicodePropertiesOption);
    return matchesWhole(pattern, text);
}

bool containsSpecialCharacter(const QString &text)
{
    static const QRegularExpression special(QStringLiteral("[!@#$%^&*(),.?\":{}|<>]"));
    return text.contains(special);
}

bool containsDigit(const QString &text)
{
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    return text.contains(digit);
}

bool containsLetter(const QString &text)
{
    static const QRegularExpression letter(QStringLiteral("[a-zA-Z]"));
    return text.contains(letter);
}

bool isPasswordValid(const QString &password)
{
    return password.size() >= minimumPasswordLength && containsLetter(password) && containsDigit(password)
        && containsSpecialCharacter(password);
}

bool isNewPasswordValid(const QString &password)
{
    return password.size() >= minimumPasswordLength && containsDigit(password) && containsSpecialCharacter(password);
}
