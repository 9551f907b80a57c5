#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "cloud/models/ai_result.h"
#include "cloud/models/cloud_recording.h"
#include "cloud/models/share_link.h"
#include "workspace/pdf/pdf_exporter.h"
#include "playback_rules.h"
#include "recording_player.h"
#include "workspace/recordings/recordings_pane_state.h"
#include "transcript_row_model.h"
#include "ui/row_list_model.h"
#include "ui/workspace_clock.h"
#include "workspace/home_screen/workspace_backend.h"

class DialogRequest;

// The recording detail pane: plays the shown recording through the host's audio player
// ("corvanta.ai/audio_player"), follows the host's playback by asking its state every 250 ms
// for as long as the pane exists, loads the recording's AI result, and hands "PDF 저장", "공유"
// and "삭제" on. The pane never plays itself: every playback change is a channel call, and the
// fields follow the host through the poll.
//
// Every continuation after an await checks that the pane still exists and still shows the
// recording it started for; a load of the audio or of the AI result also stops when a newer load
// of the same kind has begun since, so that only the latest one ever changes the pane.
class RecordingDetailPaneState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The recordings section whose selection the pane shows; sharing and deleting go to its
    // home screen.
    Q_PROPERTY(RecordingsPaneState *recordingsPane READ recordingsPane WRITE setRecordingsPane NOTIFY recordingsPaneChanged)

    // The shown recording.
    Q_PROPERTY(bool hasRecording READ hasRecording NOTIFY recordingChanged)
    Q_PROPERTY(QString title READ title NOTIFY recordingChanged)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY recordingChanged)
    Q_PROPERTY(QString recordedText READ recordedText NOTIFY recordingChanged)
    Q_PROPERTY(QString uploadedText READ uploadedText NOTIFY recordingChanged)
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY recordingChanged)
    // The recording's own flag (the action row's "PDF 저장"), not whether a result is loaded.
    Q_PROPERTY(bool recordingHasAiResult READ recordingHasAiResult NOTIFY recordingChanged)
    Q_PROPERTY(int waveformSeed READ waveformSeed NOTIFY recordingChanged)

    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(bool aiLoading READ aiLoading NOTIFY aiLoadingChanged)
    Q_PROPERTY(bool audioLoading READ audioLoading NOTIFY audioLoadingChanged)
    Q_PROPERTY(bool pdfExporting READ pdfExporting NOTIFY pdfExportingChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)

    // Playback: the texts and the progress change only when what they show changes.
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY positionChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY positionTextChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY durationChanged)
    Q_PROPERTY(double progress READ playbackProgress NOTIFY progressChanged)
    Q_PROPERTY(int activeSegmentIndex READ activeSegmentIndex NOTIFY activeSegmentIndexChanged)

    // The loaded AI result.
    Q_PROPERTY(bool hasTranscript READ hasTranscript NOTIFY aiResultChanged)
    Q_PROPERTY(bool hasSummary READ hasSummary NOTIFY aiResultChanged)
    // An image text that is not blank (it may still fail to decode).
    Q_PROPERTY(bool hasMindMap READ hasMindMap NOTIFY aiResultChanged)
    Q_PROPERTY(QString mindMapImageText READ mindMapImageText NOTIFY aiResultChanged)
    // Rows: index, startText, startMs, line ("speaker: text").
    Q_PROPERTY(TranscriptRowModel *transcriptRows READ transcriptRows CONSTANT)
    // Rows: index, title, text.
    Q_PROPERTY(RowListModel *summaryRows READ summaryRows CONSTANT)

public:
    static constexpr std::chrono::milliseconds pollInterval{250};
    static constexpr std::chrono::milliseconds exportResultLimit{5000};

    // As the view creates it: the cloud and the clock of the recordings pane's home screen, once
    // that is set, else the cloud and the system clock.
    explicit RecordingDetailPaneState(QObject *parent = nullptr);
    RecordingDetailPaneState(std::shared_ptr<WorkspaceBackend> backend, std::shared_ptr<WorkspaceClock> clock,
                             QObject *parent = nullptr);
    // Stops the poll and tells the host to release its player.
    ~RecordingDetailPaneState() override;

    RecordingsPaneState *recordingsPane() const { return recordingsPane_; }
    void setRecordingsPane(RecordingsPaneState *pane);

    // Starts the poll, then the audio and AI result loads of the recording shown. The view's
    // creation runs it; run it by hand when made in code.
    void start();
    // Shows another recording (or none): a new one is loaded afresh; the same one with other AI
    // counts reloads its AI result only.
    void setRecording(std::optional<CloudRecording> recording);
    // Where "공유" hands its target (the home screen's openShareFor when made by the view).
    void setOnShare(std::function<void(const ShareTarget &)> onShare) { onShare_ = std::move(onShare); }

    const std::optional<CloudRecording> &recording() const { return recording_; }
    const std::optional<AiResult> &aiResult() const { return aiResult_; }
    std::chrono::milliseconds position() const { return position_; }
    std::chrono::milliseconds duration() const { return duration_; }

    bool hasRecording() const { return recording_.has_value(); }
    QString title() const;
    QString statusLabel() const;
    QString recordedText() const;
    QString uploadedText() const;
    QString sizeText() const;
    bool recordingHasAiResult() const { return recording_ && recording_->hasAiResult; }
    int waveformSeed() const;
    int selectedTab() const { return selectedTab_; }
    bool aiLoading() const { return aiLoading_; }
    bool audioLoading() const { return audioLoading_; }
    bool pdfExporting() const { return pdfExporting_; }
    bool isPlaying() const { return isPlaying_; }
    qint64 positionMs() const { return position_.count(); }
    QString positionText() const;
    QString durationText() const;
    int activeSegmentIndex() const { return activeSegmentIndex_; }
    bool hasTranscript() const { return aiResult_ && !aiResult_->transcriptSegments.isEmpty(); }
    bool hasSummary() const { return aiResult_ && !aiResult_->summaryBlocks.isEmpty(); }
    bool hasMindMap() const;
    QString mindMapImageText() const;
    TranscriptRowModel *transcriptRows() const { return transcriptRows_; }
    RowListModel *summaryRows() const { return summaryRows_; }

    // The player rules on the pane's current duration, position and transcript.
    std::chrono::milliseconds clampToDuration(std::chrono::milliseconds value) const;
    double playbackProgress() const;
    int activeSegmentIndexAt(std::chrono::milliseconds position) const;

    // One "state" round trip; its reply is applied when it arrives, whatever came before.
    void pollPlayerState();
    // Pauses the host, fetches the shown recording's audio address and has the host load it.
    QCoro::Task<> loadAudio();
    QCoro::Task<> loadAiResult();

    // Playback controls; failures are not shown (the next poll shows the host's real state).
    Q_INVOKABLE void togglePlayback();
    // A waveform tap or drag: seeks to that share of the duration, without starting playback.
    Q_INVOKABLE void seekToFraction(double fraction);
    // A transcript tap: seeks there and plays when paused.
    Q_INVOKABLE void seekToMs(double positionMs);
    QCoro::Task<> seekTo(std::chrono::milliseconds position);

    Q_INVOKABLE void selectTab(int tab);
    Q_INVOKABLE void shareRecording();
    // Asks the recordings section to delete the shown recording (it confirms first).
    Q_INVOKABLE void deleteRecording();
    Q_INVOKABLE void startPdfExport() { exportPdf(); }
    // Saves the shown recording as a PDF on the desktop and shows the outcome; one at a time.
    QCoro::Task<> exportPdf();

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void recordingsPaneChanged();
    void recordingChanged();
    void selectedTabChanged();
    void aiLoadingChanged();
    void audioLoadingChanged();
    void pdfExportingChanged();
    void isPlayingChanged();
    // The position reported by the host changed (the observable position of the enlarged view).
    void positionChanged();
    void positionTextChanged();
    void durationChanged();
    void progressChanged();
    void activeSegmentIndexChanged();
    void aiResultChanged();
    // The outcome of a PDF export; title and message given, any answer once closed.
    void pdfResultDialogRequested(DialogRequest *request);

private:
    void useRecordingsPaneSelection();
    void applyPlayback(std::optional<std::chrono::milliseconds> position,
                       std::optional<std::chrono::milliseconds> duration, std::optional<bool> playing);
    void setAiResult(std::optional<AiResult> result);
    void setActiveSegmentIndex(int index);
    void setAiLoading(bool loading);
    void setAudioLoading(bool loading);
    void setPdfExporting(bool exporting);
    void setSelectedTab(int tab);
    // The pane shows the recording of that id.
    bool shows(const QString &recordingId) const;
    std::shared_ptr<WorkspaceBackend> backend();

    std::shared_ptr<WorkspaceBackend> backend_;
    std::shared_ptr<WorkspaceClock> clock_;
    QPointer<RecordingsPaneState> recordingsPane_;
    std::function<void(const ShareTarget &)> onShare_;
    PdfExporter pdfExporter_;
    RecordingPlayer player_;
    std::unique_ptr<QObject> statePollTimer_;
    bool started_ = false;

    std::optional<CloudRecording> recording_;
    // The shown recording's title and waveform seed, worked out once per file name: a name can
    // be megabytes long, and the views read both several times.
    QString title_;
    int waveformSeed_;
    int selectedTab_ = 0;
    std::optional<AiResult> aiResult_;
    SegmentTimeline timeline_;
    bool aiLoading_ = false;
    bool audioLoading_ = false;
    bool pdfExporting_ = false;
    bool isPlaying_ = false;
    std::chrono::milliseconds duration_{0};
    std::chrono::milliseconds position_{0};
    int activeSegmentIndex_ = -1;
    // Which load of each kind is the latest.
    quint64 audioLoadRun_ = 0;
    quint64 aiLoadRun_ = 0;

    TranscriptRowModel *transcriptRows_;
    RowListModel *summaryRows_;
};
