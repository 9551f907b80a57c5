#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "cloud/models/ai_result.h"
#include "cloud/models/cloud_recording.h"
#include "workspace/pdf/pdf_exporter.h"

// What "PDF 저장" of a recording puts in the document.

// "01:05  화자 1: 안녕하세요": the start as a clock, two spaces, speaker, ": ", text.
QString transcriptPdfLine(const TranscriptSegment &segment);

// The block's title, a line break, its text.
QString summaryPdfBlock(const SummaryBlock &block);

// "녹음 정보" first; then, without a result, only "AI 결과" saying there is none; with one, the
// "요약", "마인드맵" (with its picture) and "전사" sections that have content, in that order.
QList<PdfSection> recordingPdfSections(const CloudRecording &recording, const std::optional<AiResult> &result);
