#pragma once

#include <QString>

// Text rules of the account dialogs: which addresses and passwords a form accepts.

// The sign-up form's address rule: letters, digits and ._%+- before the "@", a domain that ends
// in a dot and at least two letters.
bool isValidSignUpEmail(const QString &text);

// The password reset form's looser rule: no blanks or "@" around one "@", and a dot after it.
bool isValidEmail(const QString &text);

// The password characters that count as special: ! @ # $ % ^ & * ( ) , . ? : { } | < > and ".
bool containsSpecialCharacter(const QString &text);
bool containsDigit(const QString &text);
bool containsLetter(const QString &text);

inline constexpr qsizetype minimumPasswordLength = 8;

// Sign-up: at least 8 long, a letter, a digit and a special character.
bool isPasswordValid(const QString &password);
// Password reset: at least 8 long, a digit and a special character; no letter needed.
bool isNewPasswordValid(const QString &password);
