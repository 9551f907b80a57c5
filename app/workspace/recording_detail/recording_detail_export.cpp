// What the pane hands on: the recording as a PDF on the desktop, and as a share target.

#include "recording_detail_pane_state.h"

#include "base/failure_log.h"
#include "base/log_categories.h"
#include "base/with_timeout.h"
#include "workspace/pdf/pdf_export_report.h"
#include "recording_pdf.h"
#include "workspace/common/recording_texts.h"
#include "ui/dialog_request.h"
#include "ui/display_text.h"

QCoro::Task<> RecordingDetailPaneState::exportPdf()
{
    if (pdfExporting_ || !recording_)
        co_return;
    QPointer<RecordingDetailPaneState> self(this);
    // The export finishes with the recording it started with, whatever is shown meanwhile.
    const CloudRecording recording = *recording_;
    setPdfExporting(true);

    std::optional<AiResult> result = aiResult_;
    if (recording.hasAiResult && !result) {
        setAiLoading(true);
        try {
            auto fetching = withTimeout(backend()->fetchAiResult(recording.id), exportResultLimit);
            result = co_await std::move(fetching);
        } catch (const std::exception &) {
            qCDebug(lcCloud) << "AI result for the PDF not loaded; exported without it:"
                             << describeFailure(std::current_exception());
            result.reset();
        }
        if (!self)
            co_return;
        // Only into the pane that still shows that recording: another one's views must not
        // show this result.
        if (self->shows(recording.id)) {
            self->setAiResult(result);
            self->setAiLoading(false);
        }
    }

    const QString title = recordingDisplayTitle(recording);
    auto reporting = savePdfAndReport(QPointer<QObject>(this), pdfExporter_, title, title + QStringLiteral(".pdf"),
                                      recordingPdfSections(recording, result), [self](bool, QString title, QString message) {
                                          return askDialog(self.data(), &RecordingDetailPaneState::pdfResultDialogRequested,
                                                           std::move(title), std::move(message));
                                      });
    co_await std::move(reporting);
    if (self)
        self->setPdfExporting(false);
}

void RecordingDetailPaneState::shareRecording()
{
    if (!recording_ || !onShare_)
        return;
    ShareTarget target;
    target.sourceType = DesktopShareSourceType::recording;
    target.sourceId = recording_->id;
    target.title = recordingDisplayTitle(*recording_);
    target.subtitle = formatDateTime(recording_->recordedAt) + QStringLiteral(" · ") +
                      formatStorageBytes(recording_->sizeBytes) + QStringLiteral(" · ") +
                      display_text::isolate(recordingStatusLabel(*recording_));
    target.hasAiResult = recording_->hasAiResult;
    onShare_(target);
}
