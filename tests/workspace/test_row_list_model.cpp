// The keyed update of the rows every list view is built on: a new list is reached by removing,
// moving and inserting rows and reporting changed values, so that views keep their items and
// their scroll place; only a list that keeps no row is reset. Each case runs under Qt's model
// tester, checks the final rows, checks that every kept row's persistent index followed it, and
// counts the signals a view would see.
#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <vector>

#include "ui/row_list_model.h"

namespace {

// "b=2" is the row {key "b", value "2"}; "b" is {key "b", value ""}.
QList<QVariantList> rowsOf(const QStringList &texts)
{
    QList<QVariantList> rows;
    for (const QString &text : texts) {
        const qsizetype equals = text.indexOf(u'=');
        rows.append({equals < 0 ? text : text.left(equals), equals < 0 ? QString() : text.mid(equals + 1)});
    }
    return rows;
}

QStringList textsOf(const RowListModel &model)
{
    QStringList texts;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QString value = model.value(i, "value").toString();
        texts << model.value(i, "key").toString() + (value.isEmpty() ? QString() : u'=' + value);
    }
    return texts;
}

QString keyAt(const QModelIndex &index)
{
    return index.data(Qt::UserRole).toString();
}

// The rows named by a spy of rowsRemoved or rowsInserted (parent, first, last).
int rowsIn(const QSignalSpy &spy)
{
    int rows = 0;
    for (const QList<QVariant> &signal : spy)
        rows += signal[2].toInt() - signal[1].toInt() + 1;
    return rows;
}

} // namespace

class TestRowListModel : public QObject {
    Q_OBJECT

private slots:
    void reachesTheNewRowsByKey_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("moved");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("changed");

        const QStringList abcde{"a", "b", "c", "d", "e"};
        QTest::newRow("unchanged") << abcde << abcde << false << 0 << 0 << 0 << 0;
        QTest::newRow("values of two rows") << abcde << QStringList{"a", "b=1", "c", "d=1", "e"} << false << 0 << 0 << 0
                                            << 2;
        QTest::newRow("one new at the top") << abcde << QStringList{"n", "a", "b", "c", "d", "e"} << false << 0 << 0 << 1
                                            << 0;
        QTest::newRow("a lower row gone, one new at the top")
            << abcde << QStringList{"n", "a", "b", "c", "e"} << false << 1 << 0 << 1 << 0;
        QTest::newRow("removals in runs") << abcde << QStringList{"b", "e"} << false << 3 << 0 << 0 << 0;
        QTest::newRow("insertions in runs") << QStringList{"b", "e"} << QStringList{"a", "b", "c", "d", "e", "f"}
                                            << false << 0 << 0 << 4 << 0;
        QTest::newRow("first to last") << abcde << QStringList{"b", "c", "d", "e", "a"} << false << 0 << 1 << 0 << 0;
        QTest::newRow("last to first") << abcde << QStringList{"e", "a", "b", "c", "d"} << false << 0 << 1 << 0 << 0;
        QTest::newRow("two swapped") << abcde << QStringList{"a", "d", "c", "b", "e"} << false << 0 << 2 << 0 << 0;
        QTest::newRow("reversed") << abcde << QStringList{"e", "d", "c", "b", "a"} << false << 0 << 4 << 0 << 0;
        QTest::newRow("moved, removed, inserted and changed at once")
            << abcde << QStringList{"x", "d=1", "a", "y", "c", "z"} << false << 2 << 1 << 3 << 1;
        // Rows without an id share the empty key: the n-th of a key keeps the n-th.
        QTest::newRow("repeated keys, one more") << QStringList{"=1", "a", "=2"} << QStringList{"=1", "a", "=2", "=3"}
                                                 << false << 0 << 0 << 1 << 0;
        QTest::newRow("repeated keys, first gone") << QStringList{"=1", "=2", "=3"} << QStringList{"=2", "=3"} << false
                                                   << 1 << 0 << 0 << 2;
        QTest::newRow("repeated keys moved") << QStringList{"k=1", "a", "k=2"} << QStringList{"a", "k=1", "k=2"}
                                             << false << 0 << 1 << 0 << 0;
        QTest::newRow("empty to full") << QStringList{} << abcde << true << 0 << 0 << 0 << 0;
        QTest::newRow("full to empty") << abcde << QStringList{} << true << 0 << 0 << 0 << 0;
        QTest::newRow("no key kept") << abcde << QStringList{"v", "w"} << true << 0 << 0 << 0 << 0;
        QTest::newRow("empty to empty") << QStringList{} << QStringList{} << false << 0 << 0 << 0 << 0;
    }

    void reachesTheNewRowsByKey()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(bool, reset);
        QFETCH(int, removed);
        QFETCH(int, moved);
        QFETCH(int, inserted);
        QFETCH(int, changed);

        RowListModel model({"key", "value"});
        model.setRows(rowsOf(before));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // What a view holds on to: each row's index, to be found on the row of the same key after.
        std::vector<QPersistentModelIndex> held;
        for (int i = 0; i < model.rowCount(); ++i)
            held.emplace_back(model.index(i));
        const QStringList beforeKeys = [&] {
            QStringList keys;
            for (const QPersistentModelIndex &index : held)
                keys << keyAt(index);
            return keys;
        }();

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.setRows(rowsOf(after));

        QCOMPARE(textsOf(model), after);
        QCOMPARE(resets.size(), reset ? 1 : 0);
        QCOMPARE(rowsIn(removals), removed);
        QCOMPARE(moves.size(), moved);
        QCOMPARE(rowsIn(insertions), inserted);
        QCOMPARE(changes.size(), changed);
        if (reset)
            return;
        // A kept row's index follows it; a removed row's index is gone.
        QStringList remaining = QStringList(after);
        for (QString &text : remaining)
            text = text.section(u'=', 0, 0);
        for (size_t i = 0; i < held.size(); ++i) {
            const QString key = beforeKeys[int(i)];
            const int earlierSameKey = int(std::count(beforeKeys.begin(), beforeKeys.begin() + int(i), key));
            const bool keptRow = remaining.count(key) > earlierSameKey;
            QCOMPARE(held[i].isValid(), keptRow);
            if (keptRow)
                QCOMPARE(keyAt(held[i]), key);
        }
    }

    // A long list with a few rows gone and a few new: the signals name just those rows.
    void aLongListReportsOnlyWhatChanged()
    {
        QStringList before;
        for (int i = 0; i < 5000; ++i)
            before << QString::number(i);
        QStringList after = before;
        after.removeAt(4990);
        after.removeAt(2500);
        after.prepend(QStringLiteral("new"));
        after.move(1, 4000);

        RowListModel model({"key", "value"});
        model.setRows(rowsOf(before));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.setRows(rowsOf(after));
        QCOMPARE(textsOf(model), after);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(removals.size(), 2);
        QCOMPARE(moves.size(), 1);
        QCOMPARE(insertions.size(), 1);
        QCOMPARE(changes.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRowListModel)
#include "test_row_list_model.moc"
