#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "share_enums.h"
#include "supabase/json.h"

// A public link to a recording or an AI note.
struct ShareLink {
    QString id;
    DesktopShareSourceType sourceType = DesktopShareSourceType::recording;
    QString sourceId;
    QString title;
    DesktopShareScope shareScope = DesktopShareScope::summary;
    QString shareUrl;
    QString status; // "revoked" marks a stopped link
    std::optional<QDateTime> expiresAt; // local time; nothing for a link that never expires
    QDateTime createdAt; // local time

    static ShareLink fromJson(const supabase::Json &map);

    bool operator==(const ShareLink &) const = default;
};

// What a new share link will point at, as the pages describe it.
struct ShareTarget {
    DesktopShareSourceType sourceType = DesktopShareSourceType::recording;
    QString sourceId;
    QString title;
    QString subtitle; // one display line
    bool hasAiResult = false; // for a recording: whether it has an AI result

    bool operator==(const ShareTarget &) const = default;
};

// `title` without one trailing ".mp3", ".m4a" or ".wav" in any letter case.
QString stripAudioExtension(const QString &title);
