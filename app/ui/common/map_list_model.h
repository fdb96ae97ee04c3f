#pragma once

#include <QAbstractListModel>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The rows of a list view: maps, each known by its id field. `setRows` brings the list to a new state with
// the fewest changes a view sees: rows whose id is gone are removed, new ones inserted, rows out of place
// moved (the longest run already in order stays put), and rows whose map differs get `dataChanged` for the
// roles that differ. A row that did not change is not touched, so its delegate stays as it was (with its
// focus and state); a reload that brings the same rows changes nothing at all. Only when more than
// `resetAfterMoves` rows would move (a long list turned round) is the model reset instead: one move
// costs the view a search through the list, so 10,000 of them would hold the interface for seconds.
//
// The roles are the keys given to the constructor (a missing key reads as an invalid value), plus "row",
// the whole map. Ids are compared as text; a repeated id is told apart by its place among its namesakes.
class MapListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a screen makes its own")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit MapListModel(const QStringList &roles, const QString &idKey = QStringLiteral("id"),
                          QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<QVariantMap> &rows() const { return m_rows; }
    // The map of a row; empty outside the list.
    Q_INVOKABLE QVariantMap get(int row) const;
    // The row whose id reads `id`; -1 when there is none.
    Q_INVOKABLE int indexOf(const QString &id) const;

    // Elements that are not maps count as empty maps.
    void setRows(const QVariantList &rows);
    void setRows(const QList<QVariantMap> &rows);

    // The role of the whole map; the named roles follow it.
    static constexpr int RowRole = Qt::UserRole;
    static constexpr qsizetype resetAfterMoves = 200;

signals:
    void countChanged();

private:
    QStringList keysOf(const QList<QVariantMap> &rows) const;
    void moveRow(int from, int to);
    // How many of the kept rows must move to stand in the wanted order.
    qsizetype movesNeeded(const QStringList &wanted, const QSet<QString> &wantedSet) const;
    QList<int> changedRoles(const QVariantMap &before, const QVariantMap &after) const;

    QStringList m_roles;
    QString m_idKey;
    QList<QVariantMap> m_rows;
    QStringList m_keys; // the id of each row, made unique
};

// The rows of a card grid shown by a list view: the cards in rows of `columns` (at least 1), each row
// {id, cells} where `cells` are the row's cards and `id` joins their ids (their `idKey` values) after
// `prefix`. A row keeps its id while it holds the same cards, so a card whose data changes is updated in
// place, and in one column a card that comes or goes is one row inserted or removed.
QVariantList cardRows(const QVariantList &cards, int columns, const QString &prefix = {},
                      const QString &idKey = QStringLiteral("id"));
