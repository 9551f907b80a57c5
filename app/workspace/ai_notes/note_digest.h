#pragma once

#include <QString>
#include <QStringList>

#include "cloud/models/ai_note.h"
#include "note_item.h"

// The note's own mind map when it has a branch; otherwise one built around its title from its
// first four themes, decisions and known recordings, leaving out branches with nothing in them.
MindMap noteMindMapBranches(const NoteItem &note);

// The items of a text written as lines or bullets: split at every run of line breaks, "•",
// "·" and "-" (also inside words), trimmed, empty pieces dropped.
QStringList splitNoteBullets(const QString &text);
