/*
 * Holds one order while the organizer types a count, then posts it. `begin` stores the answer and
 * the plan that the texts, the range and the post are read from, and the count stays as typed
 * text, parsed anew on each use. `placeNow` checks the count against the plan's range, posts the
 * form and emits `placed` with a record made from the service's answer; a failure ends in `error`
 * instead. The room's type picks voter or member wording and the form field the count goes into.
 */
#include "ui/organizer_screens/plans/plan_order.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/common/formats.h"

#include <QPointer>

void PlanOrder::begin(const QVariantMap &answer, const QVariantMap &plan)
{
    m_answer = answer;
    m_plan = plan;
    emit planChanged();
    // The start count is brought into the range: 30 used with a plan of 50 to 200 starts at 50.
    setCountText(QString::number(plans_rules::startCount(fields::whole(answer, "used"), plans_rules::rangeOf(plan))));
    setError({});
}

bool PlanOrder::publicRoom() const
{
    return fields::text(m_answer, "type") == QLatin1String("public");
}

QString PlanOrder::planName() const
{
    return fields::text(m_plan, "name");
}

QString PlanOrder::priceLine() const
{
    if (!state())
        return {};
    return state()->t(publicRoom() ? QStringLiteral("pl_price_voter") : QStringLiteral("pl_price_member"),
                      {{QStringLiteral("p"), plans_rules::money(fields::number(m_plan, "price"))}});
}

QString PlanOrder::countLabel() const
{
    return state() ? state()->t(publicRoom() ? QStringLiteral("pl_count_voters") : QStringLiteral("pl_count_members"))
                   : QString();
}

QString PlanOrder::hint() const
{
    if (!state())
        return {};
    const plans_rules::Range range = plans_rules::rangeOf(m_plan);
    return state()->t(QStringLiteral("pl_count_hint"), {{QStringLiteral("a"), formats::fmtNum(double(range.min))},
                                                        {QStringLiteral("b"), formats::fmtNum(double(range.max))}});
}

void PlanOrder::setCountText(const QString &text)
{
    if (text == m_countText)
        return;
    m_countText = text;
    emit countChanged();
}

QString PlanOrder::estimate() const
{
    // Text that is not a whole number counts as 0 and so gives no estimate. A count of 25 at a
    // price of 0.5 shows "12.5".
    const qint64 n = count();
    if (n <= 0 || !state())
        return {};
    return state()->t(QStringLiteral("pl_estimate"),
                      {{QStringLiteral("a"), plans_rules::money(double(n) * fields::number(m_plan, "price"))}});
}

void PlanOrder::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void PlanOrder::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

void PlanOrder::place()
{
    // The task is dropped on purpose of no result being needed: it runs on by itself, and the
    // outcome arrives through `placed` or `error`.
    placeNow();
}

QCoro::Task<bool> PlanOrder::placeNow()
{
    if (m_busy)
        co_return false;
    const qint64 n = count();
    if (!plans_rules::fits(n, plans_rules::rangeOf(m_plan))) {
        setError(hint());
        co_return false;
    }
    // Set before the first suspension, so a second tap during the post returns at the check above.
    setBusy(true);
    setError({});
    // The form, path and name are copied out before the wait, so a `begin` meanwhile cannot mix
    // another plan into this order.
    const Params form = plans_rules::orderFields(fields::text(m_answer, "csrf"), m_plan, publicRoom(), n);
    const QString path = fields::text(fields::object(m_answer, "pay"), "page");
    const QString planName = fields::text(m_plan, "name");
    // The sheet may be destroyed during the wait; no member may be touched afterwards until this
    // pointer is checked.
    QPointer<PlanOrder> self(this);
    try {
        const QJsonObject answer = co_await state()->api().form(path, form);
        if (!self)
            co_return true;
        // Busy ends before `placed` goes out, so its receivers find the sheet at rest.
        setBusy(false);
        emit placed(plans_rules::orderRecord(answer, planName));
        co_return true;
    } catch (const ApiException &error) {
        if (!self)
            co_return false;
        setBusy(false);
        if (error.unauthorized)
            state()->refreshQuietly();
        setError(error.message);
    }
    co_return false;
}
