#pragma once

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "note_texts.h"
#include "ui/row_list_model.h"

class DialogRequest;

// The custom period's calendar: a month of 42 days from the Sunday on or before the 1st, a
// range picked by two taps (the second before the first swaps them), and its answer.
//
// It answers through the request it belongs to: apply() answers the range as two date-times
// at 00:00 (a single day as both), dismiss() answers nothing.
class NoteDateRangeDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the AI notes page when it asks for a period.")
    // "2025년 3월".
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY changed)
    Q_PROPERTY(QString footerText READ footerText NOTIFY changed)
    Q_PROPERTY(bool canApply READ canApply NOTIFY changed)
    // 42 cells, Sunday first: date, dayNumber, inMonth, hasRecording, edge, inRange.
    Q_PROPERTY(RowListModel *cells READ cells CONSTANT)

public:
    // `recordingsPerDay`: how many AI-complete recordings each day holds; `today` picks the
    // first month shown when there is no range yet.
    NoteDateRangeDialogState(QHash<QDate, int> recordingsPerDay, std::optional<NoteRange> initialRange, QDate today,
                             DialogRequest *request);

    QDate visibleMonth() const { return visibleMonth_; }
    std::optional<QDate> rangeStart() const { return rangeStart_; }
    std::optional<QDate> rangeEnd() const { return rangeEnd_; }

    QString monthTitle() const;
    QString footerText() const;
    bool canApply() const { return rangeStart_.has_value(); }
    RowListModel *cells() const { return cells_; }

    Q_INVOKABLE void showPreviousMonth() { moveMonth(-1); }
    Q_INVOKABLE void showNextMonth() { moveMonth(1); }
    Q_INVOKABLE void tapDay(int cellIndex);
    void tapDay(QDate day);
    Q_INVOKABLE void apply();
    Q_INVOKABLE void dismiss();

    // The range an answer carries, or nothing for any other answer.
    static std::optional<NoteRange> rangeFromAnswer(const QVariant &answer);

signals:
    void changed();

private:
    void moveMonth(int months);
    // The recordings on the days from the start to the end (or the start alone), both included.
    int recordingsInRange() const;
    void rebuild();

    DialogRequest *request_;
    QHash<QDate, int> recordingsPerDay_;
    QDate visibleMonth_;
    std::optional<QDate> rangeStart_;
    std::optional<QDate> rangeEnd_;
    RowListModel *cells_;
};
