/*
 * Loads the room's plans and prepares them for display. The loader runs `fetch`, and each change
 * it reports goes to `take`, which stores the answer, builds the cards and emits `loaded`. The
 * other texts are worked out from the stored answer when read, so they follow the same signal.
 * Closing a payment sheet starts the loader again.
 */
#include "ui/organizer_screens/plans/plans_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/organizer_screens/plans/plans_rules.h"

void PlansScreen::start()
{
    m_loader = makeLoader([this] { return fetch(); });
    connect(m_loader, &Loader::changed, this, &PlansScreen::take);
}

QCoro::Task<QVariant> PlansScreen::fetch()
{
    // There is no catch here: a failed request leaves through the task to whoever awaits it.
    const QJsonObject answer = co_await state()->api().get(QStringLiteral("plans"));
    co_return QVariant(answer);
}

void PlansScreen::take()
{
    // A change without a result leaves the last answer and cards in place.
    if (!m_loader->hasResult())
        return;
    // Stored first, because `publicRoom` below reads the room's type from it.
    m_answer = m_loader->result().toJsonObject().toVariantMap();
    const bool open = publicRoom();
    const plans_rules::Texts t = [this](const QString &key, const TextParams &params) {
        return state()->t(key, params);
    };
    QVariantList cards;
    for (const QVariant &item : fields::objects(m_answer, "plans")) {
        const QVariantMap plan = item.toMap();
        const bool current = fields::flag(plan, "current");
        const bool canBuy = fields::flag(plan, "can_buy");
        // A card is dimmed when its plan is neither the current one nor open to buy; the current
        // plan stays bright even when it cannot be bought.
        cards.append(QVariantMap{{QStringLiteral("plan"), plan},
                                 {QStringLiteral("name"), fields::text(plan, "name")},
                                 {QStringLiteral("current"), current},
                                 {QStringLiteral("canBuy"), canBuy},
                                 {QStringLiteral("dimmed"), !current && !canBuy},
                                 {QStringLiteral("priceLine"), plans_rules::priceLine(plan, open, t)},
                                 {QStringLiteral("features"), plans_rules::features(plan, open, t)}});
    }
    // The list is complete before it replaces the old one, and `loaded` follows, so readers of the
    // signal see cards and answer of the same load.
    m_cards = cards;
    emit loaded();
}

bool PlansScreen::publicRoom() const
{
    return fields::text(m_answer, "type") == QLatin1String("public");
}

QString PlansScreen::currentName() const
{
    return fields::text(fields::object(m_answer, "current"), "name");
}

QString PlansScreen::usageLine() const
{
    const plans_rules::Texts t = [this](const QString &key, const TextParams &params) {
        return state()->t(key, params);
    };
    return plans_rules::usageLine(m_answer, publicRoom(), t, state()->lang());
}

QVariantMap PlansScreen::pending() const
{
    return fields::object(m_answer, "pending");
}

QString PlansScreen::pendingLine() const
{
    const QVariantMap order = pending();
    return fields::text(order, "plan") + QStringLiteral(" · TZS ") +
           plans_rules::money(fields::number(order, "amount"));
}

void PlansScreen::paymentClosed(const QVariant &result)
{
    // Reloaded whatever the result, since an order may have changed even without a completed
    // payment.
    m_loader->reload();
    // The type is checked too, because QVariant would also convert numbers and texts to true; a
    // sheet closed with no result gives no toast.
    if (result.typeId() == QMetaType::Bool && result.toBool())
        toast(state()->t(QStringLiteral("pay_done")), true);
}
