#include "row_list_model.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

QString keyOf(const QVariantList &row)
{
    return row.isEmpty() ? QString() : row.first().toString();
}

// For each old row, the new row that keeps it, or -1: the n-th old row of a key keeps the n-th new
// row of that key. One pass over each list through a hash of the keys.
std::vector<int> matchByKey(const QList<QVariantList> &before, const QList<QVariantList> &after)
{
    QHash<QString, int> firstFree;
    firstFree.reserve(after.size());
    std::vector<int> nextSameKey(after.size(), -1);
    for (int j = int(after.size()) - 1; j >= 0; --j) {
        auto slot = firstFree.find(keyOf(after[j]));
        if (slot == firstFree.end()) {
            firstFree.insert(keyOf(after[j]), j);
        } else {
            nextSameKey[j] = *slot;
            *slot = j;
        }
    }
    std::vector<int> kept(before.size(), -1);
    for (int i = 0; i < before.size(); ++i) {
        auto slot = firstFree.find(keyOf(before[i]));
        if (slot == firstFree.end() || *slot < 0)
            continue;
        kept[i] = *slot;
        *slot = nextSameKey[*slot];
    }
    return kept;
}

// Which entries of `values` (distinct) form a longest increasing run, in O(n log n): those rows
// keep their places and the others are moved around them.
std::vector<bool> longestIncreasing(const std::vector<int> &values)
{
    std::vector<int> tails;   // index into values of the smallest tail of each run length
    std::vector<int> previous(values.size(), -1);
    for (int i = 0; i < int(values.size()); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), values[i],
                                         [&values](int index, int value) { return values[index] < value; });
        if (at != tails.begin())
            previous[i] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> stays(values.size(), false);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[i])
        stays[i] = true;
    return stays;
}

} // namespace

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
    const std::vector<int> kept = matchByKey(rows_, rows);
    if (std::all_of(kept.begin(), kept.end(), [](int j) { return j < 0; })) {
        if (rows_.isEmpty() && rows.isEmpty())
            return;
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }

    // Rows that are gone, in runs from the end so that the earlier indices stay as they are.
    // `targets` follows rows_: the new index of each row left.
    std::vector<int> targets;
    targets.reserve(kept.size());
    for (int i = int(kept.size()) - 1; i >= 0;) {
        if (kept[i] >= 0) {
            --i;
            continue;
        }
        const int last = i;
        while (i >= 0 && kept[i] < 0)
            --i;
        beginRemoveRows({}, i + 1, last);
        rows_.remove(i + 1, last - i);
        endRemoveRows();
    }
    for (int j : kept) {
        if (j >= 0)
            targets.push_back(j);
    }

    // Rows that changed places: the longest run already in order stays, each other row moves to
    // just after the row that precedes it in the new order, taken in that order.
    const std::vector<bool> stays = longestIncreasing(targets);
    std::vector<int> moving;
    for (int k = 0; k < int(targets.size()); ++k) {
        if (!stays[k])
            moving.push_back(targets[k]);
    }
    std::sort(moving.begin(), moving.end());
    if (!moving.empty()) {
        std::vector<int> precedingKept(rows.size(), -1);
        std::vector<int> sortedTargets = targets;
        std::sort(sortedTargets.begin(), sortedTargets.end());
        for (size_t k = 1; k < sortedTargets.size(); ++k)
            precedingKept[sortedTargets[k]] = sortedTargets[k - 1];
        for (int target : moving) {
            const int from = int(std::find(targets.begin(), targets.end(), target) - targets.begin());
            const int before = precedingKept[target];
            const int to = before < 0 ? 0 : int(std::find(targets.begin(), targets.end(), before) - targets.begin()) + 1;
            if (to == from || to == from + 1)
                continue;
            beginMoveRows({}, from, from, {}, to);
            const int landing = to > from ? to - 1 : to;
            rows_.move(from, landing);
            targets.erase(targets.begin() + from);
            targets.insert(targets.begin() + landing, target);
            endMoveRows();
        }
    }

    // New rows, in runs, in the order of the new list: every row before a run is in place by then.
    std::vector<bool> isKept(rows.size(), false);
    for (int j : targets)
        isKept[j] = true;
    for (int j = 0; j < int(rows.size());) {
        if (isKept[j]) {
            ++j;
            continue;
        }
        const int first = j;
        while (j < int(rows.size()) && !isKept[j])
            ++j;
        beginInsertRows({}, first, j - 1);
        rows_.insert(first, j - first, QVariantList());
        for (int k = first; k < j; ++k)
            rows_[k] = std::move(rows[k]);
        endInsertRows();
    }

    // Rows kept with other values.
    for (int j = 0; j < int(rows.size()); ++j) {
        if (!isKept[j] || rows[j] == rows_[j])
            continue;
        rows_[j] = std::move(rows[j]);
        emit dataChanged(index(j), index(j));
    }
}
