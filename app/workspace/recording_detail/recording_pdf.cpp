#include "recording_pdf.h"

#include <QStringList>

#include "ui/display_text.h"
#include "workspace/common/recording_texts.h"

QString transcriptPdfLine(const TranscriptSegment &segment)
{
    return formatClock(segment.start.count()) + QStringLiteral("  ") + display_text::isolate(segment.speaker) +
           QStringLiteral(": ") + display_text::isolate(segment.text);
}

QString summaryPdfBlock(const SummaryBlock &block)
{
    return block.title + u'\n' + block.text;
}

QList<PdfSection> recordingPdfSections(const CloudRecording &recording, const std::optional<AiResult> &result)
{
    const QStringList info{
        QStringLiteral("파일명: ") + display_text::isolate(recordingDisplayTitle(recording)),
        QStringLiteral("녹음 시간: ") + formatDateTime(recording.recordedAt),
        QStringLiteral("전송 시간: ") + formatDateTime(recording.uploadedAt),
        QStringLiteral("파일 크기: ") + formatStorageBytes(recording.sizeBytes),
        QStringLiteral("상태: ") + display_text::isolate(recordingStatusLabel(recording)),
    };
    QList<PdfSection> sections{{QStringLiteral("녹음 정보"), info.join(u'\n'), std::nullopt}};
    if (!result) {
        sections.append({QStringLiteral("AI 결과"),
                         QStringLiteral("아직 이 녹음의 전사, 요약, 마인드맵 결과가 없습니다."), std::nullopt});
        return sections;
    }
    if (!result->summaryBlocks.isEmpty()) {
        QStringList blocks;
        for (const SummaryBlock &block : result->summaryBlocks)
            blocks << summaryPdfBlock(block);
        sections.append({QStringLiteral("요약"), blocks.join(QStringLiteral("\n\n")), std::nullopt});
    }
    const QString image = result->mindmapImageBase64.value_or(QString()).trimmed();
    if (!image.isEmpty())
        sections.append({QStringLiteral("마인드맵"), QStringLiteral("마인드맵 이미지를 다음 페이지에 포함했습니다."), image});
    if (!result->transcriptSegments.isEmpty()) {
        QStringList lines;
        for (const TranscriptSegment &segment : result->transcriptSegments)
            lines << transcriptPdfLine(segment);
        sections.append({QStringLiteral("전사"), lines.join(u'\n'), std::nullopt});
    }
    return sections;
}
