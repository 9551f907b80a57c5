#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "cloud/models/ai_note.h"
#include "cloud/models/cloud_recording.h"
#include "workspace/home_screen/home_screen_state.h"
#include "note_date_range_dialog_state.h"
#include "note_detail_state.h"
#include "note_item.h"
#include "note_texts.h"
#include "note_vocabulary.h"
#include "ui/row_list_model.h"

class DialogRequest;

// The AI notes section: the user's notes read from the cloud, the one shown, and the making
// of a new note from AI-complete recordings of a chosen period and mode. It takes the
// workspace's recordings, loading flag, clock and cloud from the home screen, and hands the
// home screen its note count, refreshes and shares.
//
// Made afresh on every visit of the section; its first home screen loads the notes. Every
// continuation after an await first checks that this object still exists. Dialogs are asked
// of the view through the signals, each with the request to answer once it closes.
class AiNotesScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeScreenState *homeScreen READ homeScreen WRITE setHomeScreen NOTIFY homeScreenChanged)
    // The note list: its hint instead of rows (empty while rows show), and the rows
    // (key, title, subtitle, selected).
    Q_PROPERTY(QString listHint READ listHint NOTIFY viewChanged)
    Q_PROPERTY(RowListModel *noteRows READ noteRows CONSTANT)
    Q_PROPERTY(NoteDetailState *detail READ detail CONSTANT)
    // The creation panel.
    Q_PROPERTY(QStringList periodLabels READ periodLabels CONSTANT)
    Q_PROPERTY(QStringList modeLabels READ modeLabels CONSTANT)
    Q_PROPERTY(int periodIndex READ periodIndex NOTIFY viewChanged)
    Q_PROPERTY(int modeIndex READ modeIndex NOTIFY viewChanged)
    Q_PROPERTY(QString periodLabel READ periodLabel NOTIFY viewChanged)
    Q_PROPERTY(QString candidateCountText READ candidateCountText NOTIFY viewChanged)
    // recordingId, title, line, selected.
    Q_PROPERTY(RowListModel *candidateRows READ candidateRows CONSTANT)
    Q_PROPERTY(bool generating READ generating NOTIFY viewChanged)
    Q_PROPERTY(bool canGenerate READ canGenerate NOTIFY viewChanged)
    Q_PROPERTY(QString generateLabel READ generateLabel NOTIFY viewChanged)

public:
    static constexpr int preselectLimit = 6;

    explicit AiNotesScreenState(QObject *parent = nullptr);

    HomeScreenState *homeScreen() const { return homeScreen_; }
    void setHomeScreen(HomeScreenState *homeScreen);

    const QList<NoteItem> &notes() const { return notes_; }
    // The shown note's index, clamped to the list; -1 for an empty list.
    int shownIndex() const;
    QStringList selectedRecordingIds() const { return selectedRecordingIds_; }
    NotePeriod period() const { return period_; }
    NoteMode mode() const { return mode_; }
    const std::optional<NoteRange> &customRange() const { return customRange_; }
    bool generating() const { return generating_; }
    bool loadingNotes() const { return loadingNotes_; }

    QCoro::Task<> loadNotes();
    NoteItem toNoteItem(const AiNote &note) const;
    std::optional<NoteRange> periodRange() const;
    QString periodLabel() const { return notePeriodLabel(periodRange()); }
    QList<CloudRecording> aiCompleteRecordings() const;
    QList<CloudRecording> candidateRecordings() const;
    void pruneSelection();
    QCoro::Task<> pickPeriod(NotePeriod period);
    void selectMode(NoteMode mode);
    void toggleRecording(const CloudRecording &recording);
    Q_INVOKABLE void selectNote(int index);
    QCoro::Task<> generateNote();
    QCoro::Task<> deleteNote(NoteItem note);
    QCoro::Task<> refreshHome();

    QString listHint() const;
    RowListModel *noteRows() const { return noteRows_; }
    NoteDetailState *detail() const { return detail_; }
    QStringList periodLabels() const;
    QStringList modeLabels() const;
    int periodIndex() const { return int(period_); }
    int modeIndex() const { return int(mode_); }
    QString candidateCountText() const;
    RowListModel *candidateRows() const { return candidateRows_; }
    bool canGenerate() const;
    QString generateLabel() const;

    // The view's hand-overs by index and id.
    Q_INVOKABLE void pickPeriodAt(int index);
    Q_INVOKABLE void selectModeAt(int index);
    Q_INVOKABLE void toggleRecordingById(const QString &recordingId);
    Q_INVOKABLE void deleteNoteAt(int index);
    Q_INVOKABLE void requestGenerate() { generateNote(); }

signals:
    void homeScreenChanged();
    void viewChanged();
    // Title and message given; any answer once closed.
    void createFailed(DialogRequest *request);
    // Title and message given; answer true to delete.
    void deletionConfirmationRequested(DialogRequest *request);
    void deletionFailed(DialogRequest *request);
    // The custom period's calendar; answered by the dialog's own apply or dismiss.
    void dateRangeRequested(DialogRequest *request, NoteDateRangeDialogState *dialog);

private:
    QList<CloudRecording> recordings() const;
    bool workspaceLoading() const;
    QDateTime now() const;
    void reportCount();
    void setBusy(bool &flag, bool value);
    void onRecordingsChanged();
    void selectFirstCandidatesIfNone(const QStringList &candidateIds);
    void rebuild();

    // What the scalar properties showed last, so that only a real change is announced.
    struct Summary {
        QString listHint;
        int periodIndex = 0;
        int modeIndex = 0;
        QString periodLabel;
        QString candidateCountText;
        bool generating = false;
        bool canGenerate = false;

        bool operator==(const Summary &) const = default;
    };

    QPointer<HomeScreenState> homeScreen_;
    qsizetype knownRecordingCount_ = 0;
    int selectedIndex_ = 0;
    QStringList selectedRecordingIds_;
    QList<NoteItem> notes_;
    NotePeriod period_ = NotePeriod::month;
    NoteMode mode_ = NoteMode::digest;
    bool generating_ = false;
    bool loadingNotes_ = false;
    std::optional<NoteRange> customRange_;
    Summary summary_;
    RowListModel *noteRows_;
    RowListModel *candidateRows_;
    NoteDetailState *detail_;
};
