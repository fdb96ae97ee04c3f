#include "ui/awards_screens/awards_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/awards_screens/awards_rules.h"
#include "ui/common/formats.h"
#include "ui/common/loader.h"

#include <QJsonArray>

AwardsScreen::AwardsScreen(QObject *parent)
    : Screen(parent)
{
}

void AwardsScreen::start()
{
    m_loader = new Loader(
        state(), [this] { return fetch(); }, this);
    connect(state(), &AppState::changed, this, &AwardsScreen::chipsChanged);
}

QCoro::Task<QVariant> AwardsScreen::fetch()
{
    const Params params{{QStringLiteral("q"), m_query}, {QStringLiteral("phase"), m_phase}};
    const QJsonObject answer = co_await state()->api().get(QStringLiteral("awards"), params);
    QVariantList awards;
    for (const QJsonValue &item : answer.value(QLatin1String("awards")).toArray()) {
        if (item.isObject())
            awards.append(item.toObject().toVariantMap());
    }
    co_return awards;
}

void AwardsScreen::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
}

QVariantList AwardsScreen::chips() const
{
    QVariantList out;
    for (const QString &key : awards::phases()) {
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
    setSearchText(text);
    m_query = text.trimmed();
    emit filterChanged();
    if (m_loader)
        m_loader->restart();
}

void AwardsScreen::selectPhase(const QString &key)
{
    if (!awards::phases().contains(key))
        return;
    m_phase = key;
    emit filterChanged();
    emit chipsChanged();
    if (m_loader)
        m_loader->restart();
}

QVariantMap AwardsScreen::card(const QVariantMap &award, int index) const
{
    using namespace fields;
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
