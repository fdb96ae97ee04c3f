/*
 * Lists the awards as rows of cards, narrowed by a search text and a phase chip. Either filter
 * makes the loader run fetch() again, which reads the current query and phase; the loader's change
 * then leads to updateRows(), which turns each award into a card and groups the cards by column
 * count. The service's order is kept throughout, because the rank shown in the ranked view is just
 * the place in that list.
 */
#include "ui/awards_screens/awards_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/awards_screens/awards_rules.h"
#include "ui/common/formats.h"
#include "ui/common/loader.h"

#include <QJsonArray>

AwardsScreen::AwardsScreen(QObject *parent)
    : Screen(parent)
    , m_rows(new MapListModel({QStringLiteral("cells")}, QStringLiteral("id"), this))
    , m_search(new SearchQuery(this))
{
    connect(m_search, &SearchQuery::textChanged, this, &AwardsScreen::searchTextChanged);
    connect(m_search, &SearchQuery::queryChanged, this, &AwardsScreen::filterChanged);
    connect(m_search, &SearchQuery::searched, this, [this] {
        // The search box can report before start() has made the loader; the query is kept and the
        // first load picks it up.
        if (m_loader)
            m_loader->reload();
    });
}

void AwardsScreen::start()
{
    m_loader = makeLoader([this] { return fetch(); });
    connect(m_loader, &Loader::changed, this, &AwardsScreen::updateRows);
    // Chip labels are translated through the app state, so they are read again whenever it
    // changes, for example with the language.
    connect(state(), &AppState::changed, this, &AwardsScreen::chipsChanged);
}

void AwardsScreen::setColumns(int columns)
{
    columns = std::max(columns, 1);
    if (columns == m_columns)
        return;
    m_columns = columns;
    emit columnsChanged();
    updateRows();
}

void AwardsScreen::updateRows()
{
    QVariantList cards;
    // Without a result no cards are made, and the list is cleared.
    if (m_loader && m_loader->hasResult()) {
        const QVariantList awards = m_loader->result().toList();
        for (qsizetype i = 0; i < awards.size(); ++i)
            cards.append(card(awards.at(i).toMap(), int(i)));
    }
    m_rows->setRows(cardRows(cards, m_columns));
}

QCoro::Task<QVariant> AwardsScreen::fetch()
{
    const Params params{{QStringLiteral("q"), m_search->query()}, {QStringLiteral("phase"), m_phase}};
    const QJsonObject answer = co_await state()->api().get(QStringLiteral("awards"), params);
    QVariantList awards;
    // Entries that are not objects are dropped here, before ranks are given, so they leave no gap
    // in the numbering.
    for (const QJsonValue &item : answer.value(QLatin1String("awards")).toArray()) {
        if (item.isObject())
            awards.append(item.toObject().toVariantMap());
    }
    co_return awards;
}

void AwardsScreen::setSearchText(const QString &text)
{
    m_search->setText(text);
}

QVariantList AwardsScreen::chips() const
{
    QVariantList out;
    for (const QString &key : awards::phases()) {
        // Before the app state is available the bare key stands in for the label.
        out.append(QVariantMap{
            {QStringLiteral("key"), key},
            {QStringLiteral("label"), state() ? state()->t(key) : key},
            {QStringLiteral("icon"), key == QLatin1String("top") ? QStringLiteral("military_tech") : QString()},
            {QStringLiteral("selected"), key == m_phase}});
    }
    return out;
}

void AwardsScreen::search(const QString &text)
{
    // The text must be set first, since submit() takes no argument and works on what the query
    // object holds.
    m_search->setText(text);
    m_search->submit();
}

void AwardsScreen::selectPhase(const QString &key)
{
    // Keys outside the chip list are ignored, so fetch() sends no phase that came from an unknown
    // chip.
    if (!awards::phases().contains(key))
        return;
    // Stored before the loader restarts, because fetch() reads the phase from here. There is no
    // check for the same key, so choosing the selected chip again loads the list afresh.
    m_phase = key;
    emit filterChanged();
    emit chipsChanged();
    if (m_loader)
        m_loader->restart();
}

QVariantMap AwardsScreen::card(const QVariantMap &award, int index) const
{
    using namespace fields;
    // Places count from 0 and ranks from 1: in the ranked view the first award, index 0, gets rank
    // 1, "#1" and the gold look. Otherwise the rank is 0, which marks a card without a rank; its
    // rank text and colours are filled in all the same.
    const int rank = ranked() ? index + 1 : 0;
    const awards::RankLook look = awards::rankLook(rank);
    const TextParams voted{{QStringLiteral("n"), formats::fmtNum(number(award, QStringLiteral("voted")))}};
    const TextParams voters{{QStringLiteral("n"), formats::fmtNum(number(award, QStringLiteral("voters")))}};
    return {{QStringLiteral("id"), text(award, QStringLiteral("id"))},
            {QStringLiteral("name"), text(award, QStringLiteral("name"))},
            {QStringLiteral("organization"), text(award, QStringLiteral("organization"))},
            {QStringLiteral("logo"), text(award, QStringLiteral("logo"))},
            {QStringLiteral("phase"), award.value(QStringLiteral("phase"))},
            {QStringLiteral("archived"), flag(award, QStringLiteral("archived"))},
            {QStringLiteral("rank"), rank},
            {QStringLiteral("rankText"), QStringLiteral("#%1").arg(rank)},
            {QStringLiteral("rankFrom"), look.from},
            {QStringLiteral("rankTo"), look.to},
            {QStringLiteral("rankColor"), look.text},
            {QStringLiteral("votedText"), state()->t(QStringLiteral("people_voted"), voted)},
            {QStringLiteral("votersText"), state()->t(QStringLiteral("voters_n"), voters)},
            {QStringLiteral("codeText"),
             state()->t(QStringLiteral("code")) + QLatin1Char(' ') + text(award, QStringLiteral("code"))}};
}
