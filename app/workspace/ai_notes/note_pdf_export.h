#pragma once

#include <QList>
#include <QString>

#include "cloud/models/ai_note.h"
#include "cloud/models/cloud_recording.h"
#include "note_item.h"
#include "workspace/pdf/pdf_exporter.h"

// What an AI note's PDF holds: always six text sections, in order, empty bodies included
// (노트 정보, 종합 요약, 반복해서 나온 주제, 결정사항, 마인드맵, 관련 녹음), no picture.
QList<PdfSection> notePdfSections(const NoteItem &note);

// The document's title is the note's title; the file name adds ".pdf" (the host cleans it).
QString notePdfTitle(const NoteItem &note);
QString notePdfFileName(const NoteItem &note);

// The mind map as text: its centre, then each branch after an empty line, its title and its
// items as "- " lines.
QString noteMindMapPdfText(const MindMap &mindMap);

// "주간 회의 · 03.07 09:05 · AI 완료".
QString relatedRecordingPdfLine(const CloudRecording &recording);
