#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// How much of a text from the cloud or the user a label lays out. Such a text can be megabytes
// long (a recording's name, a transcript line, a server's message), and laying all of it out
// keeps the window busy for minutes, while a label shows a few hundred characters at most. The
// record keeps the whole text; only what is drawn is cut.
namespace display_text {

// One-line labels: many times what the widest row shows.
inline constexpr qsizetype lineLimit = 1024;
// Wrapping texts (transcript lines, summaries, messages): more than a full window of them.
inline constexpr qsizetype blockLimit = 4096;

// The text itself when it has at most `limit` UTF-16 units; else its longest start of at most
// `limit` units that ends between two characters as a reader sees them (never inside a
// surrogate pair or before a combining mark), followed by "…".
QString cut(const QString &text, qsizetype limit);

} // namespace display_text

// The cut for the views: `DisplayText.line(name)` for a one-line label,
// `DisplayText.block(message)` for a wrapping text.
class DisplayText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DisplayText(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static QString line(const QString &text) { return display_text::cut(text, display_text::lineLimit); }
    Q_INVOKABLE static QString block(const QString &text) { return display_text::cut(text, display_text::blockLimit); }
};
