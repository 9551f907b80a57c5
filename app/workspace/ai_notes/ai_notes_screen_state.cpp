#include "ai_notes_screen_state.h"

#include <QHash>

#include <algorithm>

#include "base/failure_log.h"
#include "base/log_categories.h"
#include "base/shown_failure_text.h"
#include "workspace/home_screen/home_screen_binding.h"
#include "note_date_range_dialog_state.h"
#include "workspace/common/recording_texts.h"
#include "ui/dialog_request.h"
#include "ui/display_text.h"

namespace {

QList<CloudRecording> oldestFirst(QList<CloudRecording> recordings)
{
    std::stable_sort(recordings.begin(), recordings.end(),
                     [](const CloudRecording &a, const CloudRecording &b) { return a.recordedAt < b.recordedAt; });
    return recordings;
}

QDateTime startOfDay(QDate day)
{
    return QDateTime(day, QTime(0, 0));
}

// The last whole second of the day: a recording at 23:59:59.500 lies after it.
QDateTime endOfDay(QDate day)
{
    return QDateTime(day, QTime(23, 59, 59));
}

// The recordings' ids in order, each once.
QStringList idsOf(const QList<CloudRecording> &recordings)
{
    QStringList ids;
    for (const CloudRecording &recording : recordings) {
        if (!ids.contains(recording.id))
            ids.append(recording.id);
    }
    return ids;
}

} // namespace

AiNotesScreenState::AiNotesScreenState(QObject *parent)
    : QObject(parent), noteRows_(new RowListModel({"key", "title", "subtitle", "selected"}, this)),
      candidateRows_(new RowListModel({"recordingId", "title", "line", "selected"}, this)),
      detail_(new NoteDetailState(this))
{
}

void AiNotesScreenState::setHomeScreen(HomeScreenState *homeScreen)
{
    if (!rebindHomeScreen(this, homeScreen_, homeScreen))
        return;
    emit homeScreenChanged();
    if (!homeScreen_)
        return;
    detail_->setShareHandler([guard = QPointer<HomeScreenState>(homeScreen_)](const ShareTarget &target) {
        if (guard)
            guard->openShareFor(target);
    });
    connect(homeScreen_, &HomeScreenState::recordingsChanged, this, &AiNotesScreenState::onRecordingsChanged);
    connect(homeScreen_, &HomeScreenState::loadingChanged, this, &AiNotesScreenState::rebuild);
    // The periods are days counted from today: a recordings load that finds the same recordings
    // on another day than the rows were made on moves the period, and the selection follows.
    connect(homeScreen_, &HomeScreenState::loadApplied, this, [this](HomeScreenState::Load kind) {
        if (kind != HomeScreenState::Load::recordings || now().date() == builtDay_)
            return;
        pruneSelection();
        rebuild();
    });
    knownRecordingCount_ = homeScreen_->recordings().size();
    pruneSelection();
    rebuild();
    loadNotes();
}

QList<CloudRecording> AiNotesScreenState::recordings() const
{
    return homeScreen_ ? homeScreen_->recordings() : QList<CloudRecording>();
}

bool AiNotesScreenState::workspaceLoading() const
{
    return homeScreen_ && homeScreen_->loading();
}

QDateTime AiNotesScreenState::now() const
{
    return homeScreen_ ? homeScreen_->clock()->now().toLocalTime() : QDateTime::currentDateTime();
}

void AiNotesScreenState::onRecordingsChanged()
{
    const qsizetype count = recordings().size();
    pruneSelection();
    rebuild();
    // Rows are rebuilt against the new recordings when one came or went.
    if (count != knownRecordingCount_) {
        knownRecordingCount_ = count;
        loadNotes();
    }
}

int AiNotesScreenState::shownIndex() const
{
    if (notes_.isEmpty())
        return -1;
    return std::clamp(selectedIndex_, 0, int(notes_.size()) - 1);
}

NoteItem AiNotesScreenState::toNoteItem(const AiNote &note) const
{
    QList<CloudRecording> sources;
    for (const CloudRecording &recording : recordings()) {
        if (note.sourceRecordingIds.contains(recording.id))
            sources.append(recording);
    }
    NoteItem item;
    item.id = note.id;
    item.title = note.content.title;
    item.subtitle = QStringLiteral("녹음 %1개 · ").arg(note.sourceCount) + formatNoteDate(note.createdAt) +
                    QStringLiteral(" · ") + noteLabel(parseNoteMode(note.mode));
    item.sourceCount = note.sourceCount;
    item.recordings = oldestFirst(std::move(sources));
    item.summary = note.content.summary;
    item.themes = note.content.themes;
    item.decisions = note.content.decisions;
    item.mindMap = note.content.mindMap;
    return item;
}

std::optional<NoteRange> AiNotesScreenState::periodRange() const
{
    const QDate today = now().date();
    switch (period_) {
    case NotePeriod::today:
        return NoteRange{startOfDay(today), endOfDay(today)};
    case NotePeriod::week: {
        // Calendar days rather than 24-hour steps, so that a daylight-saving change never
        // moves the range off midnight.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return NoteRange{startOfDay(monday), endOfDay(monday.addDays(6))};
    }
    case NotePeriod::month: {
        const QDate first(today.year(), today.month(), 1);
        return NoteRange{startOfDay(first), endOfDay(first.addMonths(1).addDays(-1))};
    }
    case NotePeriod::custom:
        if (!customRange_)
            return std::nullopt;
        return NoteRange{startOfDay(customRange_->start.date()), endOfDay(customRange_->end.date())};
    }
    return std::nullopt;
}

QList<CloudRecording> AiNotesScreenState::aiCompleteRecordings() const
{
    QList<CloudRecording> complete;
    for (const CloudRecording &recording : recordings()) {
        if (recording.hasAiResult)
            complete.append(recording);
    }
    return complete;
}

QList<CloudRecording> AiNotesScreenState::candidateRecordings() const
{
    const std::optional<NoteRange> range = periodRange();
    QList<CloudRecording> candidates = aiCompleteRecordings();
    if (range) {
        candidates.removeIf([&](const CloudRecording &recording) {
            return recording.recordedAt < range->start || recording.recordedAt > range->end;
        });
    }
    return candidates;
}

void AiNotesScreenState::pruneSelection()
{
    const QStringList ids = idsOf(candidateRecordings());
    selectedRecordingIds_.removeIf([&](const QString &id) { return !ids.contains(id); });
    selectFirstCandidatesIfNone(ids);
}

void AiNotesScreenState::selectFirstCandidatesIfNone(const QStringList &candidateIds)
{
    if (selectedRecordingIds_.isEmpty())
        selectedRecordingIds_ = candidateIds.mid(0, preselectLimit);
}

QCoro::Task<> AiNotesScreenState::pickPeriod(NotePeriod period)
{
    if (period != NotePeriod::custom) {
        period_ = period;
        customRange_.reset();
        pruneSelection();
        rebuild();
        co_return;
    }

    QHash<QDate, int> recordingsPerDay;
    for (const CloudRecording &recording : aiCompleteRecordings())
        ++recordingsPerDay[recording.recordedAt.date()];
    QPointer<AiNotesScreenState> self(this);
    const std::optional<NoteRange> initial = customRange_;
    const QDate today = now().date();
    auto asking = DialogRequest::ask(this, {}, {}, [this, recordingsPerDay, initial, today](DialogRequest *request) {
        emit dateRangeRequested(request, new NoteDateRangeDialogState(recordingsPerDay, initial, today, request));
    });
    const QVariant answer = co_await std::move(asking);
    if (!self)
        co_return;
    const std::optional<NoteRange> range = NoteDateRangeDialogState::rangeFromAnswer(answer);
    if (!range)
        co_return;
    self->period_ = NotePeriod::custom;
    self->customRange_ = range;
    self->pruneSelection();
    self->rebuild();
}

void AiNotesScreenState::selectMode(NoteMode mode)
{
    mode_ = mode;
    rebuild();
}

void AiNotesScreenState::toggleRecording(const CloudRecording &recording)
{
    if (!selectedRecordingIds_.removeOne(recording.id))
        selectedRecordingIds_.append(recording.id);
    rebuild();
}

void AiNotesScreenState::selectNote(int index)
{
    selectedIndex_ = index;
    rebuild();
}

void AiNotesScreenState::reportCount()
{
    if (homeScreen_)
        homeScreen_->onAiNoteCountChanged(int(notes_.size()));
}

void AiNotesScreenState::setBusy(bool &flag, bool value)
{
    flag = value;
    rebuild();
}

QCoro::Task<> AiNotesScreenState::loadNotes()
{
    if (loadingNotes_ || !homeScreen_)
        co_return;
    QPointer<AiNotesScreenState> self(this);
    auto backend = homeScreen_->backend();
    setBusy(loadingNotes_, true);
    try {
        auto listing = backend->listAiNotes();
        const QList<AiNote> stored = co_await std::move(listing);
        if (!self)
            co_return;
        QList<NoteItem> items;
        items.reserve(stored.size());
        for (const AiNote &note : stored)
            items.append(self->toNoteItem(note));
        self->notes_ = std::move(items);
        self->selectedIndex_ = 0;
        self->rebuild();
        self->reportCount();
    } catch (const std::exception &) {
        // The list keeps what it showed; nothing is said to the user.
        qCWarning(lcCloud) << "AI notes load failed:" << describeFailure(std::current_exception());
    }
    if (self)
        self->setBusy(self->loadingNotes_, false);
}

QCoro::Task<> AiNotesScreenState::refreshHome()
{
    if (!homeScreen_)
        co_return;
    try {
        auto reloading = homeScreen_->reload(false);
        co_await std::move(reloading);
    } catch (const std::exception &) {
        qCDebug(lcCloud) << "workspace refresh after an AI note change failed:" << describeFailure(std::current_exception());
    }
}

QCoro::Task<> AiNotesScreenState::generateNote()
{
    if (generating_ || !homeScreen_)
        co_return;
    const QList<CloudRecording> selected = oldestFirst([this] {
        QList<CloudRecording> chosen = aiCompleteRecordings();
        chosen.removeIf([this](const CloudRecording &r) { return !selectedRecordingIds_.contains(r.id); });
        return chosen;
    }());
    if (selected.isEmpty())
        co_return;

    QPointer<AiNotesScreenState> self(this);
    auto backend = homeScreen_->backend();
    // The note is labelled with the mode it was made in, even if the chips move meanwhile.
    const NoteMode mode = mode_;
    setBusy(generating_, true);
    std::optional<QString> failure;
    try {
        auto generating = backend->generateAiNote(idsOf(selected), noteName(period_), noteName(mode));
        const AiNoteContent content = co_await std::move(generating);
        if (!self)
            co_return;
        NoteItem item;
        item.id = content.id;
        item.title = content.title;
        item.subtitle = QStringLiteral("녹음 %1개 · ").arg(selected.size()) + noteRangeText(selected) +
                        QStringLiteral(" · ") + noteLabel(mode);
        item.sourceCount = selected.size();
        item.recordings = selected;
        item.summary = content.summary;
        item.themes = content.themes;
        item.decisions = content.decisions;
        item.mindMap = content.mindMap;
        self->notes_.prepend(std::move(item));
        self->selectedIndex_ = 0;
        self->rebuild();
        self->reportCount();
        auto refreshing = self->refreshHome();
        co_await std::move(refreshing);
    } catch (const std::exception &error) {
        qCWarning(lcCloud) << "AI note creation failed:" << describeFailure(std::current_exception());
        failure = shownFailureText(error);
    }
    if (!self)
        co_return;
    if (failure) {
        // The server's own words only choose between the two texts.
        const QString message = failure->contains(QStringLiteral("횟수"))
                                    ? QStringLiteral("무료 AI 노트 생성 횟수를 모두 사용했습니다.\n맴버쉽 전환 후 계속 이용할 수 있습니다.")
                                    : QStringLiteral("잠시 후 다시 시도해 주세요.");
        auto showing = DialogRequest::ask(self, QStringLiteral("AI 노트를 생성하지 못했습니다."), message,
                                          [self](DialogRequest *request) { emit self->createFailed(request); });
        co_await std::move(showing);
        if (!self)
            co_return;
    }
    self->setBusy(self->generating_, false);
}

QCoro::Task<> AiNotesScreenState::deleteNote(NoteItem note)
{
    if (!note.id || !homeScreen_)
        co_return;
    QPointer<AiNotesScreenState> self(this);
    auto backend = homeScreen_->backend();
    auto confirming = DialogRequest::ask(
        this, QStringLiteral("AI 노트를 삭제할까요?"),
        display_text::embed(note.title) +
            QStringLiteral("\n\n삭제하면 클라우드에 저장된 AI 노트도 함께 삭제됩니다."),
        [this](DialogRequest *request) { emit deletionConfirmationRequested(request); });
    const QVariant answer = co_await std::move(confirming);
    if (!self || !DialogRequest::isYes(answer))
        co_return;

    bool failed = false;
    try {
        auto deleting = backend->deleteAiNote(*note.id);
        co_await std::move(deleting);
        if (!self)
            co_return;
        const auto found = std::find_if(self->notes_.cbegin(), self->notes_.cend(),
                                        [&](const NoteItem &shown) { return shown.id == note.id; });
        if (found != self->notes_.cend())
            self->notes_.erase(found);
        if (self->selectedIndex_ >= self->notes_.size())
            self->selectedIndex_ = std::max(0, int(self->notes_.size()) - 1);
        self->rebuild();
        self->reportCount();
        auto refreshing = self->refreshHome();
        co_await std::move(refreshing);
    } catch (const std::exception &) {
        qCWarning(lcCloud) << "AI note deletion failed:" << describeFailure(std::current_exception());
        failed = true;
    }
    if (!failed || !self)
        co_return;
    auto showing = DialogRequest::ask(self, QStringLiteral("AI 노트를 삭제하지 못했습니다."),
                                      QStringLiteral("잠시 후 다시 시도해 주세요."),
                                      [self](DialogRequest *request) { emit self->deletionFailed(request); });
    co_await std::move(showing);
}

QString AiNotesScreenState::listHint() const
{
    if (workspaceLoading())
        return QStringLiteral("AI 완료 녹음 목록을 불러오는 중입니다.");
    return notes_.isEmpty() ? QStringLiteral("아직 생성된 AI 노트가 없습니다.") : QString();
}

QStringList AiNotesScreenState::periodLabels() const
{
    QStringList labels;
    for (NotePeriod period : notePeriodValues)
        labels.append(noteLabel(period));
    return labels;
}

QStringList AiNotesScreenState::modeLabels() const
{
    QStringList labels;
    for (NoteMode mode : noteModeValues)
        labels.append(noteLabel(mode));
    return labels;
}

QString AiNotesScreenState::candidateCountText() const
{
    return QStringLiteral("포함할 AI 완료 녹음 %1개").arg(candidateRecordings().size());
}

bool AiNotesScreenState::canGenerate() const
{
    return !generating_ && !candidateRecordings().isEmpty();
}

QString AiNotesScreenState::generateLabel() const
{
    return generating_ ? QStringLiteral("AI 노트 생성 중") : QStringLiteral("선택한 녹음으로 AI 노트 만들기");
}

void AiNotesScreenState::pickPeriodAt(int index)
{
    if (index >= 0 && index < int(notePeriodValues.size()))
        pickPeriod(notePeriodValues[index]);
}

void AiNotesScreenState::selectModeAt(int index)
{
    if (index >= 0 && index < int(noteModeValues.size()))
        selectMode(noteModeValues[index]);
}

void AiNotesScreenState::toggleRecordingById(const QString &recordingId)
{
    for (const CloudRecording &recording : candidateRecordings()) {
        if (recording.id == recordingId) {
            toggleRecording(recording);
            return;
        }
    }
}

void AiNotesScreenState::deleteNoteAt(int index)
{
    if (index >= 0 && index < notes_.size())
        deleteNote(notes_[index]);
}

void AiNotesScreenState::rebuild()
{
    builtDay_ = now().date();
    qCDebug(lcUi) << "AI notes page: rows rebuilt";
    const QList<CloudRecording> candidates = candidateRecordings();
    // Whenever there are candidates, at least one of them is chosen.
    selectFirstCandidatesIfNone(idsOf(candidates));

    const int shown = shownIndex();
    QList<QVariantList> noteRows;
    noteRows.reserve(notes_.size());
    for (int i = 0; i < notes_.size(); ++i)
        noteRows.append({notes_[i].id.value_or(QString()), notes_[i].title, notes_[i].subtitle, i == shown});
    noteRows_->setRows(std::move(noteRows));
    detail_->setNote(shown >= 0 ? std::optional(notes_[shown]) : std::nullopt);

    QList<QVariantList> candidateRows;
    candidateRows.reserve(candidates.size());
    for (const CloudRecording &recording : candidates)
        candidateRows.append({recording.id, recordingDisplayTitle(recording), noteSourceLine(recording),
                              selectedRecordingIds_.contains(recording.id)});
    candidateRows_->setRows(std::move(candidateRows));

    const Summary next{listHint(), periodIndex(), modeIndex(), periodLabel(), candidateCountText(), generating_,
                       canGenerate()};
    if (next == summary_)
        return;
    summary_ = next;
    emit viewChanged();
}
