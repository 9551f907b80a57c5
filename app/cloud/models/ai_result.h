#pragma once

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

#include "supabase/json.h"

// One spoken passage of a transcript.
struct TranscriptSegment {
    QString speaker;
    QString text;
    std::chrono::milliseconds start{0};

    static TranscriptSegment fromJson(const supabase::Json &map);

    bool operator==(const TranscriptSegment &) const = default;
};

// One titled paragraph of a recording's summary.
struct SummaryBlock {
    QString title;
    QString text;

    static SummaryBlock fromJson(const supabase::Json &map);

    bool operator==(const SummaryBlock &) const = default;
};

// The AI output of one recording.
struct AiResult {
    QList<TranscriptSegment> transcriptSegments;
    QList<SummaryBlock> summaryBlocks;
    // Base64 image data, possibly behind a data-URL prefix; the viewer decodes it.
    std::optional<QString> mindmapImageBase64;

    static AiResult fromJson(const supabase::Json &map);

    bool operator==(const AiResult &) const = default;
};
