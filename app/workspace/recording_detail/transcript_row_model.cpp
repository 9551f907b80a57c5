#include "transcript_row_model.h"

#include "ui/display_text.h"
#include "workspace/common/recording_texts.h"

namespace {

enum Column { IndexColumn, StartTextColumn, StartMsColumn, LineColumn, ColumnCount };

const QList<QByteArray> &columnNames()
{
    static const QList<QByteArray> names{"index", "startText", "startMs", "line"};
    return names;
}

} // namespace

TranscriptRowModel::TranscriptRowModel(QObject *parent) : QAbstractListModel(parent) {}

int TranscriptRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(segments_.size());
}

QVariant TranscriptRowModel::data(const QModelIndex &index, int role) const
{
    return index.isValid() ? valueAt(index.row(), role - Qt::UserRole) : QVariant();
}

QHash<int, QByteArray> TranscriptRowModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int column = 0; column < ColumnCount; ++column)
        names.insert(Qt::UserRole + column, columnNames()[column]);
    return names;
}

QVariant TranscriptRowModel::value(int row, const QByteArray &roleName) const
{
    return valueAt(row, int(columnNames().indexOf(roleName)));
}

QVariant TranscriptRowModel::valueAt(int row, int column) const
{
    if (row < 0 || row >= segments_.size())
        return {};
    const TranscriptSegment &segment = segments_[row];
    switch (column) {
    case IndexColumn:
        return row;
    case StartTextColumn:
        return formatClock(segment.start.count());
    case StartMsColumn:
        return double(segment.start.count());
    case LineColumn:
        return display_text::isolate(segment.speaker) + QStringLiteral(": ") + display_text::isolate(segment.text);
    default:
        return {};
    }
}

void TranscriptRowModel::setSegments(QList<TranscriptSegment> segments)
{
    if (segments == segments_)
        return;
    beginResetModel();
    segments_ = std::move(segments);
    endResetModel();
}
