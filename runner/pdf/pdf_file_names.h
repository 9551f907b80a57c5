#pragma once

#include <QSet>
#include <QString>

// A file name that is safe on the Desktop: "CORVANTA AI" for a blank name, the ten characters that
// other systems forbid in names and the NUL character replaced by "_", outer white space removed,
// ".pdf" appended unless the name already ends so (in any letter case).
QString sanitizePdfFileName(const QString &proposedName);

// The first free path in folder for name: the name itself, else "stem 2.ext", "stem 3.ext", ...
// A path is taken when something exists there or when it is one of the reserved paths (files that
// exports still in progress will create). A name longer than the folder's file system takes keeps
// its number and ending and loses the end of its stem.
QString uniquePdfUrl(const QString &folder, const QString &name, const QSet<QString> &reserved = {});

// The longest file name, in UTF-8 bytes, that the file system holding folder takes (255 when it
// does not say).
qsizetype fileNameByteLimit(const QString &folder);

// The longest beginning of text whose UTF-8 form takes at most maxBytes, cut between user-perceived
// characters (never inside a character, a surrogate pair or a combining sequence).
QString leadingUtf8Bytes(const QString &text, qsizetype maxBytes);
