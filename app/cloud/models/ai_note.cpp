#include "ai_note.h"

#include "json_reading.h"

MindMapBranch MindMapBranch::fromJson(const supabase::Json &map)
{
    MindMapBranch branch;
    branch.title = textOr(map, "title", QString());
    branch.items = textList(jsonField(map, "items"));
    return branch;
}

MindMap MindMap::fromJson(const supabase::Json &map)
{
    MindMap mindMap;
    mindMap.center = textOr(map, "center", QStringLiteral("AI 노트"));
    const supabase::Json &branches = jsonField(map, "branches");
    if (branches.is_array()) {
        for (const auto &element : branches) {
            if (!element.is_object())
                continue;
            MindMapBranch branch = MindMapBranch::fromJson(element);
            if (!branch.title.trimmed().isEmpty())
                mindMap.branches << branch;
        }
    }
    return mindMap;
}

AiNoteContent AiNoteContent::fromJson(const supabase::Json &map)
{
    AiNoteContent content;
    content.id = textValue(map, "id");
    if (!content.id)
        content.id = textValue(map, "noteId");
    content.title = textOr(map, "title", QStringLiteral("AI 노트"));
    content.summary = textOr(map, "summary", QString());
    content.themes = textList(jsonField(map, "themes"));
    content.decisions = textOr(map, "decisions", QString());
    const supabase::Json &mindMap = jsonField(map, "mindmap");
    if (mindMap.is_object())
        content.mindMap = MindMap::fromJson(mindMap);
    return content;
}

AiNote AiNote::fromJson(const supabase::Json &map)
{
    AiNote note;
    note.id = textOr(map, "id", QString());
    // A missing or ill-typed "note" reads as an empty object: all defaults.
    note.content = AiNoteContent::fromJson(jsonField(map, "note"));
    note.sourceRecordingIds = textList(jsonField(map, "sourceRecordingIds"));
    note.sourceCount = asInt(jsonField(map, "sourceCount"));
    note.mode = textOr(map, "mode", QStringLiteral("digest"));
    note.createdAt = toLocal(parseDate(jsonField(map, "createdAt")))
                         .value_or(QDateTime::currentDateTime());
    return note;
}
