/*
 * Turns the service's plan data into ranges, texts and form fields, and its answers into records
 * and outcomes. The functions keep no state: texts come through the `t` passed in, and the room's
 * type arrives as a flag that picks voter or member keys. An order passes through `rangeOf`,
 * `countOf` and `fits` before `orderFields` builds its post; `orderRecord` then shapes the answer
 * into the map whose "order" value `payFields` reads.
 */
#include "ui/organizer_screens/plans/plans_rules.h"

#include "core/fields.h"
#include "ui/common/formats.h"

#include <cmath>

namespace plans_rules {

Range rangeOf(const QVariantMap &plan)
{
    // Seven digits give 10^7 - 1 = 9999999, the largest count `countOf` can return.
    static const qint64 most = qint64(std::pow(10, countDigits)) - 1;
    const qint64 min = fields::has(plan, "min") ? fields::whole(plan, "min") : 1;
    const qint64 max = fields::has(plan, "max") ? fields::whole(plan, "max") : most;
    return Range{min, max};
}

// The minimum is applied last, so it wins in a crossed range: 7 used with a range of 10 to 5 gives
// 5, then 10.
qint64 startCount(qint64 used, const Range &range)
{
    // Not std::clamp: a range whose minimum is above its maximum must not be undefined.
    return std::max(range.min, std::min(range.max, used));
}

qint64 countOf(const QString &typed)
{
    const QString text = typed.trimmed();
    // The length is checked before the conversion, which therefore cannot overflow.
    if (text.isEmpty() || text.size() > countDigits)
        return 0;
    // Compared with ASCII digits, since QChar's own digit test also takes digits of other scripts.
    // "-3" and "1,000" give 0, while "0012" gives 12.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    return text.toLongLong();
}

bool fits(qint64 count, const Range &range)
{
    // The test against 0 stands apart from the range because 0 also means unreadable text, and a
    // plan's `min` could itself be 0.
    return count > 0 && count >= range.min && count <= range.max;
}

QString money(double amount)
{
    if (!std::isfinite(amount))
        return QStringLiteral("0");
    // Rounding happens once, in whole cents, so a carry reaches the whole part: 1.999 becomes 200
    // cents and prints as "2", not "1.100".
    const double cents = std::round(std::abs(amount) * 100);
    const double whole = std::floor(cents / 100);
    const int rest = int(cents - whole * 100);
    QString text = formats::fmtNum(whole);
    if (rest != 0) {
        // Padding to two digits keeps 12.05 from turning into "12.5"; then one trailing zero goes,
        // so 50 cents print as ".5".
        QString decimals = QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
        if (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        text += QLatin1Char('.') + decimals;
    }
    // An amount that rounds to nothing gets no minus sign: -0.001 is "0".
    return amount < 0 && cents > 0 ? QLatin1Char('-') + text : text;
}

QString priceLine(const QVariantMap &plan, bool publicRoom, const Texts &t)
{
    // The free flag goes before the price, so a free plan shows no amount even if it carries one.
    if (fields::flag(plan, "free"))
        return t(QStringLiteral("pl_free"), {});
    return t(publicRoom ? QStringLiteral("pl_price_voter") : QStringLiteral("pl_price_member"),
             {{QStringLiteral("p"), money(fields::number(plan, "price"))}});
}

QStringList features(const QVariantMap &plan, bool publicRoom, const Texts &t)
{
    QStringList out;
    out << t(publicRoom ? QStringLiteral("pl_range_voters") : QStringLiteral("pl_range_members"),
             {{QStringLiteral("a"), formats::fmtNum(fields::number(plan, "min"))},
              {QStringLiteral("b"), formats::fmtNum(fields::number(plan, "max"))}});
    out << t(QStringLiteral("pl_days"), {{QStringLiteral("n"), fields::text(plan, "voting_days")}});
    // A plan without a `limit` gets the "any" wording instead of a number.
    if (fields::has(plan, "limit"))
        out << t(publicRoom ? QStringLiteral("pl_categories") : QStringLiteral("pl_positions"),
                 {{QStringLiteral("n"), fields::text(plan, "limit")}});
    else
        out << t(publicRoom ? QStringLiteral("pl_categories_any") : QStringLiteral("pl_positions_any"), {});
    if (fields::flag(plan, "live_results"))
        out << t(QStringLiteral("pl_live"), {});
    return out;
}

QString usageLine(const QVariantMap &answer, bool publicRoom, const Texts &t, const QString &lang)
{
    const QVariantMap current = fields::object(answer, "current");
    QString used = t(publicRoom ? QStringLiteral("pl_used_voters") : QStringLiteral("pl_used_members"),
                     {{QStringLiteral("n"), formats::fmtNum(fields::number(answer, "used"))}});
    // The plan's most is added only when the current plan states one: with 50 allowed, " / 50"
    // follows the text of the present use.
    if (fields::has(current, "max"))
        used += QStringLiteral(" / ") + formats::fmtNum(fields::number(current, "max"));
    QStringList parts{used};
    if (fields::has(current, "until"))
        parts << t(QStringLiteral("pl_until"),
                   {{QStringLiteral("d"), formats::dateTime(lang, current.value(QStringLiteral("until")))}});
    return parts.join(QStringLiteral(" · "));
}

Params orderFields(const QString &csrf, const QVariantMap &plan, bool publicRoom, qint64 count)
{
    // The count is sent under one of two field names, chosen by the room's type.
    return Params{
        {QStringLiteral("csrf_token"), csrf},
        {QStringLiteral("plan_id"), fields::text(plan, "id")},
        {QStringLiteral("plan_name"), fields::text(plan, "name")},
        {publicRoom ? QStringLiteral("selected_voters") : QStringLiteral("selected_members"), QString::number(count)},
        {QStringLiteral("calculated_amount"), QStringLiteral("0")}};
}

QVariantMap orderRecord(const QJsonObject &answer, const QString &planName)
{
    const QString plan = fields::text(answer, "plan");
    // Values keep their JSON types here; turning them into text is left to the readers of the
    // record.
    return QVariantMap{{QStringLiteral("order"), answer.value(QLatin1String("order")).toVariant()},
                       {QStringLiteral("amount"), answer.value(QLatin1String("amount")).toVariant()},
                       {QStringLiteral("credit"), answer.value(QLatin1String("credit")).toVariant()},
                       {QStringLiteral("plan"), plan.isEmpty() ? planName : plan},
                       {QStringLiteral("code"), answer.value(QLatin1String("subscription_code")).toVariant()}};
}

Params payFields(Params step, const QString &csrf, const QVariantMap &order)
{
    // `step` is taken by value, so these fields are added to the function's own copy, after the
    // step's fields.
    step.append({QStringLiteral("csrf_token"), csrf});
    step.append({QStringLiteral("order"), fields::text(order, "order")});
    return step;
}

Outcome outcomeOf(const QString &status)
{
    if (status == QLatin1String("completed"))
        return Outcome::Completed;
    if (status == QLatin1String("failed"))
        return Outcome::Failed;
    if (status == QLatin1String("cancelled"))
        return Outcome::Cancelled;
    // Any other word, an empty one included, means keep waiting, so an unfamiliar status cannot
    // end a payment. The match is exact, case included.
    return Outcome::Waiting;
}

} // namespace plans_rules
