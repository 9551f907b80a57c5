#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// A list of rows for a view, one value per role. Rows are matched by their first value (their
// key; the n-th row of a repeated key matches the n-th): a new list removes the rows whose keys
// are gone, moves the rows that changed places, inserts the new ones and reports changed only the
// kept rows whose values differ, so a view keeps its scroll place and the items of the rows it
// kept, and a refresh that finds nothing new re-creates and repaints nothing. The list is reset
// only when no row is kept. Matching goes through a hash of the keys; each run of removed or
// inserted rows and each moved row costs one pass over the list.
class RowListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the state objects that fill them.")

public:
    explicit RowListModel(QList<QByteArray> roleNames, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<QVariantList> rows);
    // The value of that role's name in a row (tests and look-ups).
    QVariant value(int row, const QByteArray &roleName) const;

private:
    QList<QByteArray> roleNames_;
    QList<QVariantList> rows_;
};
