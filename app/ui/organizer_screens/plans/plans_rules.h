#pragma once

#include "core/kelvora_api.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <functional>

// The rules of the plans screen, its order sheet and the payment sheet: what is sent, how money and
// counts are written and read. Plain functions, so that every case is a table in the tests.
namespace plans_rules {

// The most digits the count field takes.
constexpr int countDigits = 7;

// The range of members or voters a plan allows, as the order sheet uses it: an absent `min` is 1, an
// absent `max` is the most the count field can hold. A `min` above the `max` stays as it is (nothing
// then fits, and the service is asked for nothing).
struct Range
{
    qint64 min;
    qint64 max;
};
Range rangeOf(const QVariantMap &plan);
// Where the count starts: the room's count now, brought into the range (its `min` when the range is
// empty).
qint64 startCount(qint64 used, const Range &range);
// The count typed: digits only, trimmed; 0 when it is not a whole number.
qint64 countOf(const QString &typed);
bool fits(qint64 count, const Range &range);

// An amount of shillings: grouped like `fmtNum`, with up to two decimals when it is not whole (a price
// of 0.5 per voter is "0.5", never "0").
QString money(double amount);

// Looks a text up by key with its placeholders (the session's `t`).
using Texts = std::function<QString(const QString &key, const QList<QPair<QString, QVariant>> &params)>;

// A plan's price line: "pl_free" for a free plan, else the price per voter or member.
QString priceLine(const QVariantMap &plan, bool publicRoom, const Texts &t);
// A plan card's feature lines in order: the range, the voting days, the positions or categories, live
// results when the plan has them.
QStringList features(const QVariantMap &plan, bool publicRoom, const Texts &t);
// The banner's line: members or voters now (of the plan's most, when it has one), and until when.
QString usageLine(const QVariantMap &answer, bool publicRoom, const Texts &t, const QString &lang);

// The place-order post: the plan, the count, and "0" for the amount (the service prices the order).
Params orderFields(const QString &csrf, const QVariantMap &plan, bool publicRoom, qint64 count);
// The order record of the place-order answer; the plan's own name when the answer has none.
QVariantMap orderRecord(const QJsonObject &answer, const QString &planName);

// A payment post: the step's fields, then the form token and the order.
Params payFields(Params step, const QString &csrf, const QVariantMap &order);

// What a status answer means for the payment.
enum class Outcome { Waiting, Completed, Failed, Cancelled };
Outcome outcomeOf(const QString &status);

} // namespace plans_rules
