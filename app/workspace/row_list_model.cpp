#include "row_list_model.h"

RowListModel::RowListModel(QList<QByteArray> roleNames, QObject *parent)
    : QAbstractListModel(parent), roleNames_(std::move(roleNames))
{
}

int RowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant RowListModel::data(const QModelIndex &index, int role) const
{
    const int column = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= rows_.size() || column < 0 || column >= rows_[index.row()].size())
        return {};
    return rows_[index.row()][column];
}

QHash<int, QByteArray> RowListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < roleNames_.size(); ++i)
        names.insert(Qt::UserRole + i, roleNames_[i]);
    return names;
}

QVariant RowListModel::value(int row, const QByteArray &roleName) const
{
    const int column = int(roleNames_.indexOf(roleName));
    if (row < 0 || row >= rows_.size() || column < 0 || column >= rows_[row].size())
        return {};
    return rows_[row][column];
}

void RowListModel::setRows(QList<QVariantList> rows)
{
    bool sameKeys = rows.size() == rows_.size();
    for (int i = 0; sameKeys && i < rows.size(); ++i)
        sameKeys = !rows[i].isEmpty() && !rows_[i].isEmpty() && rows[i].first() == rows_[i].first();
    if (!sameKeys) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i] == rows_[i])
            continue;
        rows_[i] = std::move(rows[i]);
        emit dataChanged(index(i), index(i));
    }
}
