#pragma once

#include "ui/common/loader.h"
#include "ui/common/map_list_model.h"
#include "ui/common/screen.h"
#include "ui/common/search_query.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// The Awards tab: the list of public awards, searched by name or code and filtered by phase. "top"
// ranks the awards as the service orders them and shows how many people voted.
//
// The loaded awards are shown as `rows` of `columns` cards ({id, cells}, each cell what `card` gives),
// so that a long list makes only the cards in sight and a reload updates them in place.
class AwardsScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    Q_PROPERTY(MapListModel *rows READ rows CONSTANT)
    // Award cards side by side: 1 in the narrow layout, as many as fit in the wide one.
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(QString phase READ phase NOTIFY filterChanged)
    Q_PROPERTY(QString query READ query NOTIFY filterChanged)
    Q_PROPERTY(bool ranked READ ranked NOTIFY filterChanged)
    // The search field's text and query (kept with the tab; only a submit searches).
    Q_PROPERTY(SearchQuery *search READ search CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // The filter chips: {key, label, icon, selected}.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)

public:
    explicit AwardsScreen(QObject *parent = nullptr);

    Loader *loader() const { return m_loader; }
    MapListModel *rows() const { return m_rows; }
    int columns() const { return m_columns; }
    void setColumns(int columns);
    QString phase() const { return m_phase; }
    QString query() const { return m_search->query(); }
    bool ranked() const { return m_phase == QLatin1String("top"); }
    SearchQuery *search() const { return m_search; }
    QString searchText() const { return m_search->text(); }
    void setSearchText(const QString &text);
    QVariantList chips() const;

    // The search field was submitted: its trimmed text becomes the query and the list loads again, shown
    // as it was until the answer comes.
    Q_INVOKABLE void search(const QString &text);
    // A chip was selected: its phase filters the list, which loads afresh; the query stays.
    Q_INVOKABLE void selectPhase(const QString &key);

    // What one award card shows. `index` is the card's 0-based place in the list (its rank on "top").
    // {id, name, organization, logo, phase, archived, rank (0 when unranked), rankText, rankFrom, rankTo,
    //  rankColor, votedText, votersText, codeText}
    Q_INVOKABLE QVariantMap card(const QVariantMap &award, int index) const;

signals:
    void filterChanged();
    void searchTextChanged();
    void chipsChanged();
    void columnsChanged();

protected:
    void start() override;

private:
    QCoro::Task<QVariant> fetch();
    // Brings the rows up to the shown list.
    void updateRows();

    Loader *m_loader = nullptr;
    MapListModel *m_rows = nullptr;
    int m_columns = 1;
    QString m_phase = QStringLiteral("all");
    SearchQuery *m_search;
};
