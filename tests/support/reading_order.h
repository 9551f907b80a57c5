#pragma once

#include <QString>

// Whether a name placed inside one of our sentences leaves the sentence in its order, as Qt's
// text layout draws it (the views' labels and the PDF's paragraphs both go through it, each
// paragraph finding its own direction): on every drawn line, our own characters (all but the
// name's and the invisible direction controls) stand left to right as they are written, and
// the name stands whole after what of ours comes before it and before what comes after it.
//
// `name` is looked up in `text` as written, direction controls aside. The views draw a "\n" as a line break inside one
// paragraph; the PDF starts a paragraph at each "\n" (`perLine`). Empty when the order holds,
// else what breaks it.
enum class Paragraphs { whole, perLine };
QString readingOrderFault(const QString &text, const QString &name, Paragraphs paragraphs);
