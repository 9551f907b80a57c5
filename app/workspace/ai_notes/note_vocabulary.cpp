#include "note_vocabulary.h"

QString noteName(NotePeriod value)
{
    switch (value) {
    case NotePeriod::today: return QStringLiteral("today");
    case NotePeriod::week: return QStringLiteral("week");
    case NotePeriod::month: return QStringLiteral("month");
    case NotePeriod::custom: return QStringLiteral("custom");
    }
    return {};
}

QString noteName(NoteMode value)
{
    switch (value) {
    case NoteMode::digest: return QStringLiteral("digest");
    case NoteMode::meeting: return QStringLiteral("meeting");
    case NoteMode::customer: return QStringLiteral("customer");
    case NoteMode::tasks: return QStringLiteral("tasks");
    }
    return {};
}

QString noteLabel(NotePeriod value)
{
    switch (value) {
    case NotePeriod::today: return QStringLiteral("오늘");
    case NotePeriod::week: return QStringLiteral("이번 주");
    case NotePeriod::month: return QStringLiteral("이번 달");
    case NotePeriod::custom: return QStringLiteral("직접 선택");
    }
    return {};
}

QString noteLabel(NoteMode value)
{
    switch (value) {
    case NoteMode::digest: return QStringLiteral("종합 정리");
    case NoteMode::meeting: return QStringLiteral("회의록");
    case NoteMode::customer: return QStringLiteral("고객 니즈");
    case NoteMode::tasks: return QStringLiteral("할 일 추출");
    }
    return {};
}

NoteMode parseNoteMode(const QString &name)
{
    for (NoteMode mode : noteModeValues) {
        if (noteName(mode) == name)
            return mode;
    }
    return NoteMode::digest;
}
