#pragma once

#include <QString>

#include <array>

// The periods and analysis modes a new AI note is made for. The name is what the server
// receives and stores; the label is what the user sees.

enum class NotePeriod { today, week, month, custom };
enum class NoteMode { digest, meeting, customer, tasks };

inline constexpr std::array notePeriodValues{NotePeriod::today, NotePeriod::week, NotePeriod::month,
                                             NotePeriod::custom};
inline constexpr std::array noteModeValues{NoteMode::digest, NoteMode::meeting, NoteMode::customer,
                                           NoteMode::tasks};

QString noteName(NotePeriod value);
QString noteName(NoteMode value);
QString noteLabel(NotePeriod value);
QString noteLabel(NoteMode value);
// The mode whose name is exactly `name`; digest for anything else.
NoteMode parseNoteMode(const QString &name);
