#include "ai_result.h"

#include "json_reading.h"

namespace {

// Objects of the array under `key`, read in order; passages without text are noise.
template <typename Record>
QList<Record> readTextRecords(const supabase::Json &map, const char *key)
{
    QList<Record> out;
    const supabase::Json &list = jsonField(map, key);
    if (!list.is_array())
        return out;
    for (const auto &element : list) {
        if (!element.is_object())
            continue;
        Record record = Record::fromJson(element);
        if (!record.text.trimmed().isEmpty())
            out << record;
    }
    return out;
}

} // namespace

TranscriptSegment TranscriptSegment::fromJson(const supabase::Json &map)
{
    TranscriptSegment segment;
    segment.speaker = textOr(map, "speaker", QStringLiteral("화자"));
    segment.text = textOr(map, "text", QString());
    segment.start = std::chrono::milliseconds(asInt(jsonField(map, "startMs")));
    return segment;
}

SummaryBlock SummaryBlock::fromJson(const supabase::Json &map)
{
    SummaryBlock block;
    block.title = textOr(map, "title", QStringLiteral("요약"));
    block.text = textOr(map, "text", QString());
    return block;
}

AiResult AiResult::fromJson(const supabase::Json &map)
{
    AiResult result;
    result.transcriptSegments = readTextRecords<TranscriptSegment>(map, "transcriptSegments");
    result.summaryBlocks = readTextRecords<SummaryBlock>(map, "summaryBlocks");
    result.mindmapImageBase64 = textValue(map, "mindmapImageBase64");
    return result;
}
