#pragma once

#include "core/kelvora_api.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The rules of the award's voters screen: the filters, each voter's menu, who is reminded, and the fields
// of every write. Plain functions, each a table in the tests.
namespace award_voters_rules {

// The chips' keys in order ("all", "registered", "pending", "voted") and their labels' text keys.
QStringList filters();
QString filterLabelKey(const QString &filter);
// Whether a voter is shown under a filter.
bool matches(const QJsonObject &voter, const QString &filter);

// A voter's menu, in order: "allow_vote" (blocked), "block" (allowed), "remind" (allowed, not voted),
// "remove" (not voted).
QStringList menuKeys(const QString &status, bool voted);

// Everyone of the answer who may vote and has not (whatever the filter), as ids in list order.
QStringList reminderIds(const QList<QJsonObject> &voters);

// The writes' fields in the service's order; ids as whole numbers.
Params bulk(const QString &bulkAction, const QStringList &ids, const QString &csrf);
Params remove(const QString &id, const QString &csrf);
Params add(const QString &name, const QString &phone, const QString &email, bool invite, const QString &csrf);

} // namespace award_voters_rules
