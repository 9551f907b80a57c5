#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Texts from the cloud or the user as the views and the PDFs show them.
//
// How much of such a text a label lays out: it can be megabytes long (a recording's name, a
// transcript line, a server's message), and laying all of it out keeps the window busy for
// minutes, while a label shows a few hundred characters at most. The record keeps the whole
// text; only what is drawn is cut.
//
// How it sits inside one of our own sentences ("파일명: …", "… 녹음을 삭제할까요?"): a name
// can be Hebrew or Arabic, or start with a direction control such as U+202E, and the
// bidirectional algorithm would then turn the words and the full stop around it, or the whole
// sentence. Isolated, it reads in its own direction and ours in ours.
namespace display_text {

// One-line labels: many times what the widest row shows.
inline constexpr qsizetype lineLimit = 1024;
// Wrapping texts (transcript lines, summaries, messages): more than a full window of them.
inline constexpr qsizetype blockLimit = 4096;

// The text itself when it has at most `limit` UTF-16 units; else its longest start of at most
// `limit` units that ends between two characters as a reader sees them (never inside a
// surrogate pair or before a combining mark), followed by "…".
QString cut(const QString &text, qsizetype limit);

// The text as it goes inside one of our sentences: between U+2068 (first strong isolate) and
// U+2069 (pop directional isolate) when it holds anything that could move what surrounds it (a
// right-to-left letter or number, or a direction control); otherwise unchanged, since such a
// text reads the same either way. Isolates the text opens are closed before ours, a closing one
// it has no opener for is left out (it would close ours), and each of its lines is isolated on
// its own (a line break ends every isolate).
QString isolate(const QString &text);

// A name placed inside one of our sentences on screen: cut as a one-line label is, so that the
// sentence after it is still shown, then isolated.
inline QString embed(const QString &text)
{
    return isolate(cut(text, lineLimit));
}

} // namespace display_text

// The same for the views: `DisplayText.line(name)` for a one-line label,
// `DisplayText.block(message)` for a wrapping text, `DisplayText.embed(name)` for a name inside
// a sentence the view puts together.
class DisplayText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DisplayText(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static QString line(const QString &text) { return display_text::cut(text, display_text::lineLimit); }
    Q_INVOKABLE static QString block(const QString &text) { return display_text::cut(text, display_text::blockLimit); }
    Q_INVOKABLE static QString embed(const QString &text) { return display_text::embed(text); }
};
