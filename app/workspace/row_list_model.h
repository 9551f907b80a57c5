#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// A list of rows for a view, one value per role. Rows are matched by their first value (their
// key): when the new rows have the same keys in the same order, only the rows whose values
// differ are reported changed, so a refresh that finds nothing new re-creates and repaints
// nothing; any other change resets the list.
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
