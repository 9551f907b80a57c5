#include "note_pdf_export.h"

#include "note_digest.h"
#include "ui/display_text.h"
#include "workspace/common/recording_texts.h"

QString noteMindMapPdfText(const MindMap &mindMap)
{
    QStringList lines{mindMap.center};
    for (const MindMapBranch &branch : mindMap.branches) {
        QStringList items;
        for (const QString &item : branch.items)
            items.append(QStringLiteral("- ") + display_text::isolate(item));
        lines.append(u'\n' + branch.title + u'\n' + items.join(u'\n'));
    }
    return lines.join(u'\n');
}

QString relatedRecordingPdfLine(const CloudRecording &recording)
{
    return display_text::isolate(recordingDisplayTitle(recording)) + QStringLiteral(" · ") +
           formatNoteDateTime(recording.recordedAt) + QStringLiteral(" · ") +
           display_text::isolate(recordingStatusLabel(recording));
}

QString notePdfTitle(const NoteItem &note)
{
    return note.title;
}

QString notePdfFileName(const NoteItem &note)
{
    return note.title + QStringLiteral(".pdf");
}

QList<PdfSection> notePdfSections(const NoteItem &note)
{
    const QString info = QStringList{QStringLiteral("제목: ") + display_text::isolate(note.title),
                                     QStringLiteral("범위: ") + note.subtitle,
                                     QStringLiteral("관련 녹음: %1개").arg(note.sourceCount)}
                             .join(u'\n');
    QStringList related;
    for (const CloudRecording &recording : note.recordings)
        related.append(relatedRecordingPdfLine(recording));
    return {
        {QStringLiteral("노트 정보"), info, std::nullopt},
        {QStringLiteral("종합 요약"), note.summary, std::nullopt},
        {QStringLiteral("반복해서 나온 주제"), note.themes.join(u'\n'), std::nullopt},
        {QStringLiteral("결정사항"), note.decisions, std::nullopt},
        {QStringLiteral("마인드맵"), noteMindMapPdfText(noteMindMapBranches(note)), std::nullopt},
        {QStringLiteral("관련 녹음"), related.join(u'\n'), std::nullopt},
    };
}
