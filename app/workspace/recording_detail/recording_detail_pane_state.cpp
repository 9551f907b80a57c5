#include "recording_detail_pane_state.h"

#include "base/failure_log.h"
#include "base/log_categories.h"
#include "mind_map_image.h"
#include "workspace/common/recording_texts.h"
#include "workspace/recordings/recordings_pane_state.h"
#include "waveform_painter.h"

#include <algorithm>
#include <cmath>

using std::chrono::milliseconds;

namespace {

bool sameAiCounts(const CloudRecording &a, const CloudRecording &b)
{
    return a.hasAiResult == b.hasAiResult && a.transcriptCount == b.transcriptCount &&
           a.summaryCount == b.summaryCount && a.hasMindmap == b.hasMindmap;
}

std::optional<QString> idOf(const std::optional<CloudRecording> &recording)
{
    return recording ? std::optional(recording->id) : std::nullopt;
}

} // namespace

RecordingDetailPaneState::RecordingDetailPaneState(QObject *parent)
    : RecordingDetailPaneState(nullptr, nullptr, parent)
{
}

RecordingDetailPaneState::RecordingDetailPaneState(std::shared_ptr<WorkspaceBackend> backend,
                                                   std::shared_ptr<WorkspaceClock> clock, QObject *parent)
    : QObject(parent), backend_(std::move(backend)), clock_(std::move(clock)),
      waveformSeed_(WaveformPainter::seedFor(QString())), transcriptRows_(new TranscriptRowModel(this)),
      summaryRows_(new RowListModel({"index", "title", "text"}, this))
{
}

RecordingDetailPaneState::~RecordingDetailPaneState()
{
    statePollTimer_.reset();
    // Not awaited: nothing is left here to take the answer.
    player_.dispose();
}

std::shared_ptr<WorkspaceBackend> RecordingDetailPaneState::backend()
{
    if (!backend_)
        backend_ = makeCloudWorkspaceBackend();
    return backend_;
}

void RecordingDetailPaneState::setRecordingsPane(RecordingsPaneState *pane)
{
    if (recordingsPane_ == pane)
        return;
    if (recordingsPane_)
        disconnect(recordingsPane_, nullptr, this, nullptr);
    recordingsPane_ = pane;
    emit recordingsPaneChanged();
    if (!pane)
        return;
    connect(pane, &RecordingsPaneState::selectedRecordingChanged, this,
            &RecordingDetailPaneState::useRecordingsPaneSelection);
    useRecordingsPaneSelection();
}

void RecordingDetailPaneState::useRecordingsPaneSelection()
{
    if (recordingsPane_)
        setRecording(recordingsPane_->selectedRecording());
}

void RecordingDetailPaneState::start()
{
    if (started_)
        return;
    started_ = true;
    // The home screen knows the cloud and the clock of the workspace this pane is part of.
    if (recordingsPane_ && recordingsPane_->homeScreen()) {
        if (!backend_)
            backend_ = recordingsPane_->homeScreen()->backend();
        if (!clock_)
            clock_ = recordingsPane_->homeScreen()->clock();
    }
    if (!clock_)
        clock_ = systemWorkspaceClock();
    if (!onShare_ && recordingsPane_) {
        onShare_ = [pane = recordingsPane_](const ShareTarget &target) {
            if (pane && pane->homeScreen())
                pane->homeScreen()->openShareFor(target);
        };
    }

    statePollTimer_ = clock_->every(pollInterval, [this] { pollPlayerState(); });
    loadAudio();
    loadAiResult();
}

void RecordingDetailPaneState::setRecording(std::optional<CloudRecording> recording)
{
    if (recording == recording_)
        return;
    const std::optional<CloudRecording> old = std::exchange(recording_, std::move(recording));
    if (old.has_value() != recording_.has_value() || (old && old->fileName != recording_->fileName)) {
        title_ = recording_ ? recordingDisplayTitle(*recording_) : QString();
        waveformSeed_ = WaveformPainter::seedFor(recording_ ? recording_->fileName : QString());
    }
    emit recordingChanged();
    if (!started_)
        return;

    if (idOf(old) != idOf(recording_)) {
        setSelectedTab(0);
        setAiResult(std::nullopt);
        // The new recording's length is unknown until its load answers; playing stays as the
        // host last said until the next poll.
        applyPlayback(milliseconds::zero(), milliseconds::zero(), std::nullopt);
        loadAudio();
        loadAiResult();
        return;
    }
    if (old && recording_ && !sameAiCounts(*old, *recording_)) {
        setAiResult(std::nullopt);
        loadAiResult();
    }
}

bool RecordingDetailPaneState::shows(const QString &recordingId) const
{
    return recording_ && recording_->id == recordingId;
}

void RecordingDetailPaneState::pollPlayerState()
{
    player_.pollState([self = QPointer(this)](const PlayerReport &report) {
        if (self)
            self->applyPlayback(report.position, report.duration, report.playing);
    });
}

QCoro::Task<> RecordingDetailPaneState::loadAudio()
{
    if (!recording_)
        co_return;
    QPointer<RecordingDetailPaneState> self(this);
    const QString recordingId = recording_->id;
    const quint64 run = ++audioLoadRun_;
    auto backend = this->backend();
    const auto current = [self, run, recordingId] {
        return self && self->audioLoadRun_ == run && self->shows(recordingId);
    };

    setAudioLoading(true);
    // Stops whatever played before another address is loaded: the host handles its calls in the
    // order they were sent, so the pause needs no wait.
    player_.pause();
    std::optional<QString> url;
    try {
        auto fetching = backend->fetchAudioUrl(recordingId);
        url = co_await std::move(fetching);
    } catch (const std::exception &) {
        qCDebug(lcPlayer) << "audio address not read:" << describeFailure(std::current_exception());
        if (current())
            self->setAudioLoading(false);
        co_return;
    }
    if (!current())
        co_return;
    if (!url) {
        qCDebug(lcPlayer) << "no audio address for the recording shown";
        self->setAudioLoading(false);
        co_return;
    }
    self->player_.load(*url, [self, current](std::optional<milliseconds> duration) {
        if (!current())
            return;
        if (duration)
            self->applyPlayback(milliseconds::zero(), *duration, false);
        self->setAudioLoading(false);
    });
}

QCoro::Task<> RecordingDetailPaneState::loadAiResult()
{
    const quint64 run = ++aiLoadRun_;
    if (!recording_ || !recording_->hasAiResult) {
        setAiResult(std::nullopt);
        setAiLoading(false);
        co_return;
    }
    QPointer<RecordingDetailPaneState> self(this);
    const QString recordingId = recording_->id;
    auto backend = this->backend();
    const auto current = [&] { return self && self->aiLoadRun_ == run && self->shows(recordingId); };

    setAiLoading(true);
    try {
        auto fetching = backend->fetchAiResult(recordingId);
        std::optional<AiResult> result = co_await std::move(fetching);
        if (!current())
            co_return;
        self->setAiResult(std::move(result));
        self->setAiLoading(false);
    } catch (const std::exception &) {
        qCDebug(lcCloud) << "AI result not loaded:" << describeFailure(std::current_exception());
        if (current())
            self->setAiLoading(false);
    }
}

void RecordingDetailPaneState::togglePlayback()
{
    RecordingPlayer::call(isPlaying_ ? "pause" : "play");
}

void RecordingDetailPaneState::seekToFraction(double fraction)
{
    if (const std::optional<milliseconds> target = seekFractionTarget(fraction, duration_))
        RecordingPlayer::call("seek", engine::ValueMap{{"positionMs", std::int64_t(target->count())}});
}

void RecordingDetailPaneState::seekToMs(double positionMs)
{
    // Whole milliseconds; anything that is no number (never sent by the views) seeks to the start.
    seekTo(milliseconds(std::isfinite(positionMs) ? std::llround(std::clamp(positionMs, -1e15, 1e15)) : 0));
}

QCoro::Task<> RecordingDetailPaneState::seekTo(milliseconds position)
{
    QPointer<RecordingDetailPaneState> self(this);
    const std::int64_t target = clampToDuration(position).count();
    auto seeking = RecordingPlayer::call("seek", engine::ValueMap{{"positionMs", target}});
    const bool sought = co_await std::move(seeking);
    if (!sought || !self || self->isPlaying_)
        co_return;
    auto playing = RecordingPlayer::call("play");
    co_await std::move(playing);
}

QString RecordingDetailPaneState::title() const
{
    return title_;
}

QString RecordingDetailPaneState::statusLabel() const
{
    return recording_ ? recordingStatusLabel(*recording_) : QString();
}

QString RecordingDetailPaneState::recordedText() const
{
    return recording_ ? formatDateTime(recording_->recordedAt) : QString();
}

QString RecordingDetailPaneState::uploadedText() const
{
    return recording_ ? formatDateTime(recording_->uploadedAt) : QString();
}

QString RecordingDetailPaneState::sizeText() const
{
    return recording_ ? formatStorageBytes(recording_->sizeBytes) : QString();
}

int RecordingDetailPaneState::waveformSeed() const
{
    return waveformSeed_;
}

QString RecordingDetailPaneState::positionText() const
{
    return formatClock(position_.count());
}

QString RecordingDetailPaneState::durationText() const
{
    return duration_.count() > 0 ? formatClock(duration_.count()) : QStringLiteral("--:--");
}

bool RecordingDetailPaneState::hasMindMap() const
{
    return !isBlankMindMapText(mindMapImageText());
}

QString RecordingDetailPaneState::mindMapImageText() const
{
    return aiResult_ ? aiResult_->mindmapImageBase64.value_or(QString()) : QString();
}

milliseconds RecordingDetailPaneState::clampToDuration(milliseconds value) const
{
    return ::clampToDuration(value, duration_);
}

double RecordingDetailPaneState::playbackProgress() const
{
    return ::playbackProgress(position_, duration_);
}

int RecordingDetailPaneState::activeSegmentIndexAt(milliseconds position) const
{
    return timeline_.indexAt(position);
}

void RecordingDetailPaneState::applyPlayback(std::optional<milliseconds> position,
                                             std::optional<milliseconds> duration, std::optional<bool> playing)
{
    const QString positionTextBefore = positionText();
    const QString durationTextBefore = durationText();
    const double progressBefore = playbackProgress();
    const bool positionMoved = position && *position != position_;
    const bool durationMoved = duration && *duration != duration_;
    if (position)
        position_ = *position;
    if (duration)
        duration_ = *duration;
    if (positionMoved)
        emit positionChanged();
    if (positionText() != positionTextBefore)
        emit positionTextChanged();
    if (durationMoved || durationText() != durationTextBefore)
        emit durationChanged();
    if (playbackProgress() != progressBefore)
        emit progressChanged();
    if (playing && *playing != isPlaying_) {
        isPlaying_ = *playing;
        emit isPlayingChanged();
    }
    setActiveSegmentIndex(activeSegmentIndexAt(position_));
}

void RecordingDetailPaneState::setAiResult(std::optional<AiResult> result)
{
    if (result == aiResult_)
        return;
    aiResult_ = std::move(result);
    timeline_ = aiResult_ ? SegmentTimeline(aiResult_->transcriptSegments) : SegmentTimeline();

    QList<QVariantList> summary;
    if (aiResult_) {
        int index = 0;
        for (const SummaryBlock &block : std::as_const(aiResult_->summaryBlocks))
            summary.append({index++, block.title, block.text});
    }
    transcriptRows_->setSegments(aiResult_ ? aiResult_->transcriptSegments : QList<TranscriptSegment>());
    summaryRows_->setRows(std::move(summary));
    emit aiResultChanged();
    setActiveSegmentIndex(activeSegmentIndexAt(position_));
}

void RecordingDetailPaneState::setActiveSegmentIndex(int index)
{
    if (index == activeSegmentIndex_)
        return;
    activeSegmentIndex_ = index;
    emit activeSegmentIndexChanged();
}

void RecordingDetailPaneState::setAiLoading(bool loading)
{
    if (loading == aiLoading_)
        return;
    aiLoading_ = loading;
    emit aiLoadingChanged();
}

void RecordingDetailPaneState::setAudioLoading(bool loading)
{
    if (loading == audioLoading_)
        return;
    audioLoading_ = loading;
    emit audioLoadingChanged();
}

void RecordingDetailPaneState::setPdfExporting(bool exporting)
{
    if (exporting == pdfExporting_)
        return;
    pdfExporting_ = exporting;
    emit pdfExportingChanged();
}

void RecordingDetailPaneState::setSelectedTab(int tab)
{
    if (tab == selectedTab_)
        return;
    selectedTab_ = tab;
    emit selectedTabChanged();
}

void RecordingDetailPaneState::selectTab(int tab)
{
    if (tab >= 0 && tab <= 2)
        setSelectedTab(tab);
}

void RecordingDetailPaneState::deleteRecording()
{
    if (recording_ && recordingsPane_)
        recordingsPane_->deleteRecording(recording_->id);
}
