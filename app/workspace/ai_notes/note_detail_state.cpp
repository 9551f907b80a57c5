#include "note_detail_state.h"

#include <QPointer>
#include <QVariantMap>

#include "note_digest.h"
#include "note_pdf_export.h"
#include "note_texts.h"
#include "workspace/pdf/pdf_export_report.h"
#include "workspace/pdf/pdf_exporter.h"
#include "workspace/common/recording_texts.h"
#include "ui/dialog_request.h"

std::optional<ShareTarget> noteShareTarget(const NoteItem &note)
{
    if (!note.id || note.id->isEmpty())
        return std::nullopt;
    ShareTarget target;
    target.sourceType = DesktopShareSourceType::aiNote;
    target.sourceId = *note.id;
    target.title = note.title;
    target.subtitle = QStringLiteral("AI 완료 녹음 %1개 · ").arg(note.sourceCount) + note.subtitle;
    target.hasAiResult = true;
    return target;
}

NoteDetailState::NoteDetailState(QObject *parent) : QObject(parent) {}

void NoteDetailState::setNote(std::optional<NoteItem> note)
{
    if (note_ == note)
        return;
    note_ = std::move(note);
    emit changed();
}

QString NoteDetailState::title() const
{
    return note_ ? note_->title : QString();
}

QString NoteDetailState::subtitle() const
{
    return note_ ? note_->subtitle : QString();
}

QString NoteDetailState::sourceLine() const
{
    return note_ ? QStringLiteral("AI 완료 녹음 %1개를 다시 분석한 2차 정리 문서").arg(note_->sourceCount) : QString();
}

QString NoteDetailState::summary() const
{
    return note_ ? note_->summary : QString();
}

QStringList NoteDetailState::themes() const
{
    return note_ ? note_->themes : QStringList();
}

QString NoteDetailState::decisions() const
{
    return note_ ? note_->decisions : QString();
}

QString NoteDetailState::mindMapCenter() const
{
    return note_ ? noteMindMapBranches(*note_).center : QString();
}

QVariantList NoteDetailState::branchesView(int branchLimit, int itemLimit) const
{
    if (!note_)
        return {};
    QVariantList branches;
    for (const MindMapBranch &branch : noteMindMapBranches(*note_).branches.mid(0, branchLimit))
        branches.append(QVariantMap{{"title", branch.title}, {"items", branch.items.mid(0, itemLimit)}});
    return branches;
}

QVariantList NoteDetailState::relatedRecordings() const
{
    if (!note_)
        return {};
    QVariantList rows;
    for (const CloudRecording &recording : note_->recordings.mid(0, 6))
        rows.append(QVariantMap{{"title", recordingDisplayTitle(recording)}, {"line", relatedRecordingLine(recording)}});
    return rows;
}

void NoteDetailState::shareNote()
{
    if (!note_)
        return;
    if (const std::optional<ShareTarget> target = noteShareTarget(*note_)) {
        if (onShare_)
            onShare_(*target);
        return;
    }
    DialogRequest::ask(this, QStringLiteral("공유할 AI 노트를 확인하지 못했습니다."),
                       QStringLiteral("AI 노트를 다시 불러온 뒤 공유해 주세요."),
                       [this](DialogRequest *request) { emit shareFailed(request); });
}

QCoro::Task<> NoteDetailState::exportPdf()
{
    if (!note_)
        co_return;
    const NoteItem note = *note_;
    QPointer<NoteDetailState> self(this);
    auto reporting = savePdfAndReport(QPointer<QObject>(this), PdfExporter(), notePdfTitle(note), notePdfFileName(note),
                                      notePdfSections(note), [self](bool saved, QString title, QString message) {
                                          return askDialog(self.data(),
                                                           saved ? &NoteDetailState::pdfSaved : &NoteDetailState::pdfFailed,
                                                           std::move(title), std::move(message));
                                      });
    co_await std::move(reporting);
}
