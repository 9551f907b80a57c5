#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

#include "cloud/models/share_link.h"
#include "note_item.h"

class DialogRequest;

// What sharing a note hands to the share page; nothing for a note without an id.
std::optional<ShareTarget> noteShareTarget(const NoteItem &note);

// The AI note shown in the page's middle column and its enlarged view: the texts, the mind map
// (the note's own or the one built from its text) cut to what each view draws, the related
// recordings, and the actions "PDF 저장" and "공유".
//
// Dialogs are asked of the view with a request to answer once closed (see the signals).
class NoteDetailState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the AI notes page.")
    Q_PROPERTY(bool hasNote READ hasNote NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // "AI 완료 녹음 3개를 다시 분석한 2차 정리 문서".
    Q_PROPERTY(QString sourceLine READ sourceLine NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QStringList themes READ themes NOTIFY changed)
    Q_PROPERTY(QString decisions READ decisions NOTIFY changed)
    Q_PROPERTY(QString mindMapCenter READ mindMapCenter NOTIFY changed)
    // [{title, items}]: four branches of two items in the column, eight of four enlarged.
    Q_PROPERTY(QVariantList mindMapBranches READ mindMapBranches NOTIFY changed)
    Q_PROPERTY(QVariantList largeMindMapBranches READ largeMindMapBranches NOTIFY changed)
    // [{title, line}] of the first six known source recordings.
    Q_PROPERTY(QVariantList relatedRecordings READ relatedRecordings NOTIFY changed)

public:
    explicit NoteDetailState(QObject *parent = nullptr);

    const std::optional<NoteItem> &note() const { return note_; }
    void setNote(std::optional<NoteItem> note);
    // Where a share goes (the home screen's share page).
    void setShareHandler(std::function<void(const ShareTarget &)> onShare) { onShare_ = std::move(onShare); }

    bool hasNote() const { return note_.has_value(); }
    QString title() const;
    QString subtitle() const;
    QString sourceLine() const;
    QString summary() const;
    QStringList themes() const;
    QString decisions() const;
    QString mindMapCenter() const;
    QVariantList mindMapBranches() const { return branchesView(4, 2); }
    QVariantList largeMindMapBranches() const { return branchesView(8, 4); }
    QVariantList relatedRecordings() const;

    // Saves the shown note as a PDF on the desktop and tells the outcome; every press saves.
    QCoro::Task<> exportPdf();
    // Hands the note to the share page, or says it cannot without an id.
    void shareNote();
    Q_INVOKABLE void requestPdf() { exportPdf(); }
    Q_INVOKABLE void requestShare() { shareNote(); }

signals:
    void changed();
    // Title and message given; any answer once closed.
    void pdfSaved(DialogRequest *request);
    void pdfFailed(DialogRequest *request);
    void shareFailed(DialogRequest *request);

private:
    QVariantList branchesView(int branchLimit, int itemLimit) const;

    std::optional<NoteItem> note_;
    std::function<void(const ShareTarget &)> onShare_;
};
