#include "ui/common/map_list_model.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// The positions (in `seq`) of a longest strictly increasing run of `seq`.
QList<int> longestIncreasing(const QList<int> &seq)
{
    QList<int> tails;                  // tails[k]: position of the smallest end of a run of length k + 1
    QList<int> before(seq.size(), -1); // the position before each one in its run
    for (int i = 0; i < seq.size(); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), seq.at(i),
                                         [&seq](int pos, int value) { return seq.at(pos) < value; });
        const int length = int(at - tails.begin());
        if (length > 0)
            before[i] = tails.at(length - 1);
        if (at == tails.end())
            tails.append(i);
        else
            *at = i;
    }
    QList<int> run;
    for (int i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = before.at(i))
        run.prepend(i);
    return run;
}

// Whether the rows held (`held`) that stay appear in `wanted` in the order they are held: then nothing moves.
bool keptInOrder(const QStringList &held, const QStringList &wanted, const QSet<QString> &wantedSet,
                 const QSet<QString> &heldSet)
{
    qsizetype at = 0;
    for (const QString &key : wanted) {
        if (!heldSet.contains(key))
            continue;
        while (at < held.size() && !wantedSet.contains(held.at(at)))
            ++at;
        if (at == held.size() || held.at(at) != key)
            return false;
        ++at;
    }
    return true;
}

} // namespace

MapListModel::MapListModel(const QStringList &roles, const QString &idKey, QObject *parent)
    : QAbstractListModel(parent)
    , m_roles(roles)
    , m_idKey(idKey)
{
}

int MapListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant MapListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariantMap &row = m_rows.at(index.row());
    if (role == RowRole)
        return row;
    const int key = role - RowRole - 1;
    return key >= 0 && key < m_roles.size() ? row.value(m_roles.at(key)) : QVariant();
}

QHash<int, QByteArray> MapListModel::roleNames() const
{
    QHash<int, QByteArray> names{{RowRole, QByteArrayLiteral("row")}};
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(RowRole + 1 + i, m_roles.at(i).toUtf8());
    return names;
}

QVariantMap MapListModel::get(int row) const
{
    return row >= 0 && row < count() ? m_rows.at(row) : QVariantMap();
}

int MapListModel::indexOf(const QString &id) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).value(m_idKey).toString() == id)
            return i;
    }
    return -1;
}

QStringList MapListModel::keysOf(const QList<QVariantMap> &rows) const
{
    QStringList keys;
    QHash<QString, int> seen;
    for (const QVariantMap &row : rows) {
        const QString id = row.value(m_idKey).toString();
        const int nth = seen[id]++;
        keys.append(nth == 0 ? id : id + QChar(0x1f) + QString::number(nth));
    }
    return keys;
}

void MapListModel::setRows(const QVariantList &rows)
{
    QList<QVariantMap> maps;
    maps.reserve(rows.size());
    for (const QVariant &row : rows)
        maps.append(row.toMap());
    setRows(maps);
}

void MapListModel::setRows(const QList<QVariantMap> &rows)
{
    const int countBefore = count();
    const QStringList wanted = keysOf(rows);
    const QSet<QString> wantedSet(wanted.begin(), wanted.end());
    const QSet<QString> heldSet(m_keys.begin(), m_keys.end());
    // The usual change of a long list (a few rows gone or come, the rest in the same order) needs no moves:
    // the work of finding them is skipped.
    const bool inOrder = keptInOrder(m_keys, wanted, wantedSet, heldSet);

    // When most rows change places (a list sorted the other way), telling the view every move costs more
    // than making the visible delegates anew: the model is reset instead.
    if (!inOrder && movesNeeded(wanted, wantedSet) > resetAfterMoves) {
        beginResetModel();
        m_rows = rows;
        m_keys = wanted;
        endResetModel();
        if (count() != countBefore)
            emit countChanged();
        return;
    }

    // Rows that are gone, from the end so that the positions ahead stay true; neighbours go together.
    for (int end = count() - 1; end >= 0;) {
        if (wantedSet.contains(m_keys.at(end))) {
            --end;
            continue;
        }
        int first = end;
        while (first > 0 && !wantedSet.contains(m_keys.at(first - 1)))
            --first;
        beginRemoveRows({}, first, end);
        m_rows.remove(first, end - first + 1);
        m_keys.remove(first, end - first + 1);
        endRemoveRows();
        end = first - 1;
    }

    // What is left is kept; put it in the wanted order. The longest run already in order stays where it
    // is and every other row moves to just after the row it must follow.
    if (!inOrder) {
        QHash<QString, int> rank; // a kept row's place among the kept rows, in the wanted order
        QStringList order;        // the kept rows, in the wanted order
        for (const QString &key : wanted) {
            if (heldSet.contains(key)) {
                rank.insert(key, int(order.size()));
                order.append(key);
            }
        }
        QList<int> ranks;
        for (const QString &key : std::as_const(m_keys))
            ranks.append(rank.value(key));
        QSet<QString> staying;
        for (int pos : longestIncreasing(ranks))
            staying.insert(m_keys.at(pos));
        for (int i = 0; i < order.size(); ++i) {
            if (staying.contains(order.at(i)))
                continue;
            const int from = int(m_keys.indexOf(order.at(i)));
            const int after = i == 0 ? -1 : int(m_keys.indexOf(order.at(i - 1)));
            moveRow(from, from < after ? after : after + 1);
        }
    }

    // New rows, in runs, at their places.
    for (int i = 0; i < wanted.size();) {
        if (i < m_keys.size() && m_keys.at(i) == wanted.at(i)) {
            ++i;
            continue;
        }
        int end = i;
        while (end + 1 < wanted.size() && !heldSet.contains(wanted.at(end + 1)))
            ++end;
        beginInsertRows({}, i, end);
        for (int k = i; k <= end; ++k) {
            m_rows.insert(k, rows.at(k));
            m_keys.insert(k, wanted.at(k));
        }
        endInsertRows();
        i = end + 1;
    }

    // Kept rows whose data changed.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i) == rows.at(i))
            continue;
        const QList<int> roles = changedRoles(m_rows.at(i), rows.at(i));
        m_rows[i] = rows.at(i);
        emit dataChanged(index(i), index(i), roles);
    }

    if (count() != countBefore)
        emit countChanged();
}

qsizetype MapListModel::movesNeeded(const QStringList &wanted, const QSet<QString> &wantedSet) const
{
    QHash<QString, int> rank;
    for (const QString &key : wanted)
        rank.insert(key, int(rank.size()));
    QList<int> ranks;
    for (const QString &key : m_keys) {
        if (wantedSet.contains(key))
            ranks.append(rank.value(key));
    }
    return ranks.size() - longestIncreasing(ranks).size();
}

void MapListModel::moveRow(int from, int to)
{
    if (from == to)
        return;
    // Qt counts the destination before the row is taken out.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    m_rows.move(from, to);
    m_keys.move(from, to);
    endMoveRows();
}

QList<int> MapListModel::changedRoles(const QVariantMap &before, const QVariantMap &after) const
{
    QList<int> roles{RowRole};
    for (int i = 0; i < m_roles.size(); ++i) {
        if (before.value(m_roles.at(i)) != after.value(m_roles.at(i)))
            roles.append(RowRole + 1 + i);
    }
    return roles;
}

QVariantList cardRows(const QVariantList &cards, int columns, const QString &prefix, const QString &idKey)
{
    columns = std::max(columns, 1);
    QVariantList rows;
    for (qsizetype first = 0; first < cards.size(); first += columns) {
        const QVariantList cells = cards.mid(first, columns);
        QStringList ids;
        for (const QVariant &cell : cells)
            ids.append(cell.toMap().value(idKey).toString());
        rows.append(
            QVariantMap{{QStringLiteral("id"), prefix + ids.join(QLatin1Char(','))}, {QStringLiteral("cells"), cells}});
    }
    return rows;
}
