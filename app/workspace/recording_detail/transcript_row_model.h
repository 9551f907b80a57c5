#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "cloud/models/ai_result.h"

// A transcript's sentences as list rows with the roles index, startText, startMs and line
// ("speaker: text"), each worked out from its segment when a view asks for it. A long meeting
// has tens of thousands of sentences and a list view builds only the rows it shows, so taking a
// transcript costs nothing per sentence. Another transcript resets the rows.
class TranscriptRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the recording pane.")

public:
    explicit TranscriptRowModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setSegments(QList<TranscriptSegment> segments);
    // The value of that role's name in a row (tests and look-ups).
    QVariant value(int row, const QByteArray &roleName) const;

private:
    QVariant valueAt(int row, int column) const;

    QList<TranscriptSegment> segments_;
};
