#pragma once

#include <string>
#include <vector>

#include "json.h"

namespace localcloud {

// One recording an AI note draws on.
struct NoteSource {
    std::string fileName;
    Json transcriptSegments;   // [{"speaker","text","startMs",...}]
    Json summaryBlocks;        // [{"title","text"}]
};

bool isNoteMode(const std::string &mode);     // digest, meeting, customer, tasks
bool isNotePeriod(const std::string &period); // today, week, month, custom

// The note's content ({"title","summary","themes","decisions","mindmap"}), extracted from
// the sources' transcripts and summaries: the mode decides which sentences become the
// note's points, the period names it. The same sources, mode and period always give the
// same note.
Json writeNote(const std::vector<NoteSource> &sources, const std::string &mode, const std::string &period);

} // namespace localcloud
