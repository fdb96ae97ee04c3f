/*
 * Turns the "home" answer into plain maps for the page and, at each change of the loader, compares
 * them with the items shown.
 */
#include "ui/home_screen/home_screen.h"

#include "core/app_state.h"
#include "ui/common/loader.h"

#include <QJsonArray>
#include <QJsonObject>

void HomeScreen::start()
{
    m_loader = makeLoader([this] { return fetch(); });
    connect(m_loader, &Loader::changed, this, &HomeScreen::takeResult);
    emit loaderChanged();
}

QCoro::Task<QVariant> HomeScreen::fetch()
{
    const QJsonObject answer = co_await state()->api().get(QStringLiteral("home"));
    co_return QVariant(votingNow(answer));
}

QVariantList HomeScreen::votingNow(const QJsonObject &answer)
{
    QVariantList items;
    // A missing "voting_now", or one that is not an array, gives an empty list.
    const QJsonArray list = answer.value(QLatin1String("voting_now")).toArray();
    for (const QJsonValue &item : list) {
        if (item.isObject())
            items.append(item.toObject().toVariantMap());
    }
    return items;
}

void HomeScreen::takeResult()
{
    // Without a result the items shown so far stay.
    if (!m_loader->hasResult())
        return;
    const QVariantList items = m_loader->result().toList();
    if (items == m_items)
        return;
    m_items = items;
    emit itemsChanged();
}
