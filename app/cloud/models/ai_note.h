#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "supabase/json.h"

// One branch of a note's mind map: a heading and its leaves.
struct MindMapBranch {
    QString title;
    QStringList items;

    static MindMapBranch fromJson(const supabase::Json &map);

    bool operator==(const MindMapBranch &) const = default;
};

struct MindMap {
    QString center;
    QList<MindMapBranch> branches; // only branches with a non-blank title

    static MindMap fromJson(const supabase::Json &map);

    bool operator==(const MindMap &) const = default;
};

// What the backend generated for an AI note.
struct AiNoteContent {
    std::optional<QString> id;
    QString title;
    QString summary;
    QStringList themes;
    QString decisions; // one text; the detail view splits it into lines
    std::optional<MindMap> mindMap;

    static AiNoteContent fromJson(const supabase::Json &map);

    bool operator==(const AiNoteContent &) const = default;
};

// One stored AI note, made by the backend from several recordings.
struct AiNote {
    QString id;
    AiNoteContent content;
    QStringList sourceRecordingIds;
    qint64 sourceCount = 0;
    QString mode;
    QDateTime createdAt; // local time

    static AiNote fromJson(const supabase::Json &map);

    bool operator==(const AiNote &) const = default;
};
