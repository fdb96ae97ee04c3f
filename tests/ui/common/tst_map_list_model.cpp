// The list model of maps keyed by id: a new list reaches the view as the fewest inserts, removals, moves
// and data changes, never as a reset, and rows that did not change are not touched.
#include "ui/common/map_list_model.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {

// "a b:2 c" -> rows {id: a}, {id: b, value: 2}, {id: c}.
QVariantList rowsOf(const QString &written)
{
    QVariantList rows;
    for (const QString &token : written.split(u' ', Qt::SkipEmptyParts)) {
        // A token without a colon gives a row with no `value` key at all, while ":" alone gives an
        // empty id and an empty value. An empty text gives no rows.
        const QStringList parts = token.split(u':');
        QVariantMap row{{QStringLiteral("id"), parts.at(0)}};
        if (parts.size() > 1)
            row.insert(QStringLiteral("value"), parts.at(1));
        rows.append(row);
    }
    return rows;
}

// The model's rows written as rowsOf reads them.
QString specOf(const MapListModel &model)
{
    QStringList tokens;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QModelIndex at = model.index(i);
        // Roles follow the order of the keys given to the model, starting after `RowRole`: +1 is
        // the id and +2 the value. This holds only for models made with {"id", "value"}.
        QString token = at.data(MapListModel::RowRole + 1).toString();
        // A missing key reads as an invalid QVariant and an empty value as a valid one, so "a" and
        // "a:" stay different when written back.
        const QVariant value = at.data(MapListModel::RowRole + 2);
        if (value.isValid())
            token += u':' + value.toString();
        tokens.append(token);
    }
    return tokens.join(u' ');
}

} // namespace

// Contents are compared through the short written form of `rowsOf` and `specOf`, and edits through
// spies on the model's signals. QAbstractItemModelTester watches alongside that the signals agree
// with the model's real state.
class TestMapListModel : public QObject
{
    Q_OBJECT

private slots:
    void setRows_data()
    {
        // Inserts and removals are counted in rows, because neighbouring rows may share one
        // signal; moves are counted in signals.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("inserted"); // rows
        QTest::addColumn<int>("removed");  // rows
        QTest::addColumn<int>("moves");
        QTest::addColumn<QStringList>("changed"); // ids that get dataChanged

        QTest::newRow("same list") << "a b:1 c"
                                   << "a b:1 c" << 0 << 0 << 0 << QStringList{};
        QTest::newRow("from empty") << ""
                                    << "a b" << 2 << 0 << 0 << QStringList{};
        QTest::newRow("emptied") << "a b"
                                 << "" << 0 << 2 << 0 << QStringList{};
        QTest::newRow("added at the end") << "a b"
                                          << "a b c" << 1 << 0 << 0 << QStringList{};
        QTest::newRow("added at the front and in the middle") << "a c"
                                                              << "x a b c" << 2 << 0 << 0 << QStringList{};
        QTest::newRow("removed") << "a b c d"
                                 << "a d" << 0 << 2 << 0 << QStringList{};
        // b goes, x comes and e gains a value. Five rows stay five, so no `countChanged` is
        // expected.
        QTest::newRow("one gone, one come, the rest in order") << "a b c d e"
                                                               << "a c x d e:1" << 1 << 1 << 0 << QStringList{"e"};
        QTest::newRow("changed") << "a:1 b:1 c:1"
                                 << "a:1 b:2 c:1" << 0 << 0 << 0 << QStringList{"b"};
        // A key that was absent before counts as changed data, not as a new row.
        QTest::newRow("a value that appears") << "a b"
                                              << "a b:1" << 0 << 0 << 0 << QStringList{"b"};
        // Moving a alone is enough, since b, c and d keep their order; moving those three up
        // instead would cost three moves.
        QTest::newRow("moved to the end") << "a b c d"
                                          << "b c d a" << 0 << 0 << 1 << QStringList{};
        QTest::newRow("moved to the front") << "a b c d"
                                            << "d a b c" << 0 << 0 << 1 << QStringList{};
        QTest::newRow("swapped neighbours") << "a b c d"
                                            << "a c b d" << 0 << 0 << 1 << QStringList{};
        // Only one of the four rows can stay where it is when all the others change their order
        // around it, which leaves three moves.
        QTest::newRow("reversed") << "a b c d"
                                  << "d c b a" << 0 << 0 << 3 << QStringList{};
        QTest::newRow("moved and changed") << "a:1 b c"
                                           << "b c a:2" << 0 << 0 << 1 << QStringList{"a"};
        // c and d go and x comes. Of a, b, e the new order is e, b, a, where one row can stay, so
        // two move; b also changes from 1 to 2.
        QTest::newRow("all at once") << "a b:1 c d e"
                                     << "e x b:2 a" << 1 << 2 << 2 << QStringList{"b"};
        // Rows with the same id are paired in order of appearance: the first a stays as it is, the
        // second changes from 1 to 2, and the third has no partner and is inserted.
        QTest::newRow("repeated ids") << "a a:1 b"
                                      << "a a:2 b a" << 1 << 0 << 0 << QStringList{"a"};
        // Empty ids are paired the same way as repeated ones: ":" meets ":", ":1" becomes ":2",
        // and ":3" is inserted.
        QTest::newRow("rows without an id") << ": :1"
                                            << ": :2 :3" << 1 << 0 << 0 << QStringList{""};
    }
    void setRows()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, inserted);
        QFETCH(int, removed);
        QFETCH(int, moves);
        QFETCH(QStringList, changed);

        MapListModel model({"id", "value"});
        // Fails the test on any change the model announces wrongly.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rowsOf(before));
        QCOMPARE(specOf(model), rowsOf(before).isEmpty() ? QString() : before);

        // Every row that stays is followed by a persistent index.
        QList<QPersistentModelIndex> held;
        // The ids are kept apart from the indexes, because the model's rows may have shifted by
        // the time they are compared.
        QStringList heldIds;
        for (int i = 0; i < model.rowCount(); ++i) {
            held.append(model.index(i));
            heldIds.append(model.get(i).value("id").toString());
        }

        // The spies are attached after the first fill, so that they count the second `setRows`
        // alone.
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
        QSignalSpy counts(&model, &MapListModel::countChanged);

        model.setRows(rowsOf(after));

        QCOMPARE(specOf(model), after);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(layouts.size(), 0);
        // The signals carry the parent, the first row and the last row, both ends included.
        // Removing b and c from "a b c d" reports 1 to 2, which is 2 - 1 + 1 = 2 rows.
        const auto rowsIn = [](const QSignalSpy &spy) {
            int n = 0;
            for (const auto &args : spy)
                n += args.at(2).toInt() - args.at(1).toInt() + 1;
            return n;
        };
        QCOMPARE(rowsIn(inserts), inserted);
        QCOMPARE(rowsIn(removals), removed);
        QCOMPARE(moved.size(), moves);
        // The count is announced once for the whole update, however many inserts and removals it
        // took, and not at all when they cancel out.
        QCOMPARE(counts.size(), inserted == removed ? 0 : 1);

        QStringList changedIds;
        for (const auto &args : changes) {
            // The row number from the signal is looked up in the finished list, so a change must
            // be announced at the row's final place. For "a:1 b c" to "b c a:2" that is row 2; a
            // signal sent for row 0 before the move would find b here.
            const QModelIndex first = args.at(0).value<QModelIndex>();
            // Each signal covers a single row; a range of several changed rows would fail here.
            QCOMPARE(args.at(1).value<QModelIndex>(), first);
            changedIds.append(model.get(first.row()).value("id").toString());
            // The whole map and the "value" role changed; the id did not.
            const QList<int> roles = args.at(2).value<QList<int>>();
            QVERIFY(roles.contains(MapListModel::RowRole));
            QVERIFY(roles.contains(MapListModel::RowRole + 2));
            QVERIFY(!roles.contains(MapListModel::RowRole + 1));
        }
        QCOMPARE(changedIds, changed);

        for (int i = 0; i < held.size(); ++i) {
            // An index that is still valid must have followed its row: from "a b c d" to "b c d a"
            // the one held for a goes from row 0 to row 3.
            if (held.at(i).isValid())
                QCOMPARE(model.get(held.at(i).row()).value("id").toString(), heldIds.at(i));
            else
                QVERIFY2(!after.split(u' ').contains(heldIds.at(i)), qPrintable(heldIds.at(i)));
        }
    }

    // Lists drawn at random (ids from a small set, repeats and values included) reach every shape of
    // edit: each new list ends up whole and in order, and every change is announced rightly.
    void randomEditsEndInTheNewList()
    {
        // A fixed seed gives the same lists on every run, so a failing round can be repeated.
        QRandomGenerator random(20250115);
        const auto draw = [&random] {
            QStringList tokens;
            // From 0 to 8 rows, so lists also grow from nothing and shrink to nothing.
            const int size = int(random.bounded(9));
            for (int i = 0; i < size; ++i) {
                // Seven letters for up to eight rows make repeated ids common, and certain in a
                // list of eight.
                QString token(QChar(u'a' + int(random.bounded(7))));
                // About one token in three has a value from 0 to 2, so values appear, vanish,
                // change and stay the same between rounds.
                if (random.bounded(3) == 0)
                    token += u':' + QString::number(random.bounded(3));
                tokens.append(token);
            }
            return tokens.join(u' ');
        };
        // One model lives through all the rounds, so each list is an edit of the one before it and
        // not a first fill.
        MapListModel model({"id", "value"});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        for (int round = 0; round < 500; ++round) {
            const QString next = draw();
            model.setRows(rowsOf(next));
            QCOMPARE(specOf(model), next);
        }
        QCOMPARE(resets.size(), 0);
    }

    // A long list turned round is one reset, not 10,000 moves (each move costs the view a search through
    // the list); up to the threshold the rows move and keep their delegates.
    void mostRowsMovingResets()
    {
        QList<QVariantMap> rows;
        for (int i = 0; i < 10000; ++i)
            rows.append({{"id", i}, {"value", QString::number(i)}});
        MapListModel model({"id", "value"});
        model.setRows(rows);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        // Turned round, just one row can stay in place, which would leave 9,999 moves.
        const QList<QVariantMap> reversed(rows.rbegin(), rows.rend());
        model.setRows(reversed);
        QCOMPARE(resets.size(), 1);
        // The choice of a reset has to come before the first move; moves followed by a reset would
        // fail here.
        QCOMPARE(moved.size(), 0);
        QCOMPARE(model.rows(), reversed);

        // The last 200 rows brought to the front: moves, no reset.
        QList<QVariantMap> rotated = rows.mid(10000 - MapListModel::resetAfterMoves);
        // Exactly as many rows move as the threshold allows, so this checks that the limit itself
        // still counts as moves.
        rotated += rows.mid(0, 10000 - MapListModel::resetAfterMoves);
        model.setRows(rows);
        // Putting the first order back turns the whole list round again and so resets once more;
        // that reset must not count below. `moved` is not cleared, so it also shows that this step
        // made no moves.
        resets.clear();
        model.setRows(rotated);
        QCOMPARE(resets.size(), 0);
        // One signal for each row brought forward, not one for the whole block.
        QCOMPARE(moved.size(), int(MapListModel::resetAfterMoves));
        QCOMPARE(model.rows(), rotated);
    }

    void rolesAndLookUps()
    {
        // The second argument names the key that `indexOf` searches by; here it is not one of the
        // roles.
        MapListModel model({"name", "votes"}, "key");
        // The entry that is not a map becomes an empty row instead of being dropped, so Baraka
        // stays at index 2. The number 7 is found by the text "7".
        model.setRows(QVariantList{QVariantMap{{"key", 7}, {"name", "Asha"}, {"votes", 3}}, QVariant("not a map"),
                                   QVariantMap{{"key", "x"}, {"name", "Baraka"}}});
        const QHash<int, QByteArray> names = model.roleNames();
        QCOMPARE(names.value(MapListModel::RowRole), QByteArray("row"));
        QCOMPARE(names.value(MapListModel::RowRole + 1), QByteArray("name"));
        QCOMPARE(names.value(MapListModel::RowRole + 2), QByteArray("votes"));
        QCOMPARE(model.count(), 3);
        QCOMPARE(model.index(0).data(MapListModel::RowRole + 2).toInt(), 3);
        QCOMPARE(model.index(1).data(MapListModel::RowRole).toMap(), QVariantMap());
        QVERIFY(!model.index(2).data(MapListModel::RowRole + 2).isValid());
        // A role outside the model's own gives an invalid value, even for a row that has data.
        QVERIFY(!model.index(0).data(Qt::DisplayRole).isValid());
        QCOMPARE(model.indexOf("7"), 0);
        QCOMPARE(model.indexOf("x"), 2);
        QCOMPARE(model.indexOf("nobody"), -1);
        // Row 5 lies past the three rows and gives an empty map.
        QCOMPARE(model.get(5), QVariantMap());
    }

    void cardRows_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("ids");
        // A row's id is the prefix followed by the ids of its cards, joined with commas: cards 1
        // and 2 make "c:1,2".
        QTest::newRow("one column") << 3 << 1 << QStringList{"c:1", "c:2", "c:3"};
        QTest::newRow("two columns, the last row short") << 3 << 2 << QStringList{"c:1,2", "c:3"};
        // A short row is not filled up: two cards in four columns make one row with two cells.
        QTest::newRow("fewer cards than columns") << 2 << 4 << QStringList{"c:1,2"};
        QTest::newRow("no columns counts as one") << 2 << 0 << QStringList{"c:1", "c:2"};
        QTest::newRow("no cards") << 0 << 3 << QStringList{};
    }
    void cardRows()
    {
        QFETCH(int, cards);
        QFETCH(int, columns);
        QFETCH(QStringList, ids);
        QVariantList list;
        for (int i = 1; i <= cards; ++i)
            list.append(QVariantMap{{"id", i}, {"name", QString("card %1").arg(i)}});
        // The `::` is needed because this slot has the same name and would hide the free function.
        const QVariantList rows = ::cardRows(list, columns, "c:");
        QStringList got;
        QVariantList cells;
        for (const QVariant &row : rows) {
            got.append(row.toMap().value("id").toString());
            // Appending a list adds its elements, so the cells of all rows laid end to end must
            // equal the input: no card lost, repeated or out of order.
            cells.append(row.toMap().value("cells").toList());
        }
        QCOMPARE(got, ids);
        QCOMPARE(cells, list);
    }
};

QTEST_MAIN(TestMapListModel)
#include "tst_map_list_model.moc"
