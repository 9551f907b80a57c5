#include "note_digest.h"

#include <QRegularExpression>

#include "workspace/common/recording_texts.h"

namespace {

constexpr qsizetype fallbackItemLimit = 4;

} // namespace

QStringList splitNoteBullets(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\n\\r\u2022\u00B7-]+"));
    QStringList items;
    for (const QString &piece : text.split(separators)) {
        const QString item = piece.trimmed();
        if (!item.isEmpty())
            items.append(item);
    }
    return items;
}

MindMap noteMindMapBranches(const NoteItem &note)
{
    if (note.mindMap && !note.mindMap->branches.isEmpty())
        return *note.mindMap;

    MindMap fallback;
    fallback.center = note.title;
    if (!note.themes.isEmpty())
        fallback.branches.append({QStringLiteral("반복 주제"), note.themes.mid(0, fallbackItemLimit)});
    if (!note.decisions.trimmed().isEmpty())
        fallback.branches.append({QStringLiteral("결정사항"), splitNoteBullets(note.decisions).mid(0, fallbackItemLimit)});
    QStringList titles;
    for (const CloudRecording &recording : note.recordings.mid(0, fallbackItemLimit))
        titles.append(recordingDisplayTitle(recording));
    fallback.branches.append({QStringLiteral("관련 녹음"), titles});

    fallback.branches.removeIf([](const MindMapBranch &branch) { return branch.items.isEmpty(); });
    return fallback;
}
