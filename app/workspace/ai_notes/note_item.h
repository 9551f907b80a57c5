#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "cloud/models/ai_note.h"
#include "cloud/models/cloud_recording.h"

// One AI note as the notes page shows it.
struct NoteItem {
    // Absent for a created note whose reply carried none; empty for a stored record without one.
    std::optional<QString> id;
    QString title;
    // The line under the title: count, date (or date range) and mode.
    QString subtitle;
    qint64 sourceCount = 0;
    // The source recordings the workspace knows, oldest first.
    QList<CloudRecording> recordings;
    QString summary;
    QStringList themes;
    QString decisions;
    std::optional<MindMap> mindMap;

    bool operator==(const NoteItem &) const = default;
};
