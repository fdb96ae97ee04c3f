#pragma once

#include "core/kelvora_api.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// The rules of the nominees screen: the chips, the list by category, each card's pills and menu, and the
// fields of every write. Plain functions, each a table in the tests.
namespace nominees_rules {

// The chips' keys in order: "all", "pending", "approved", "rejected".
QStringList filters();
// The text key of a chip's label: "all", "nom_waiting", "nom_approved", "nom_rejected".
QString filterLabelKey(const QString &filter);

// The menu of a nominee's card, in order: "approve" (not when approved), "reject" (not when rejected),
// "photo_add" or "photo_change", "delete".
QStringList menuKeys(const QString &status, bool hasPhoto);

// The list as the page shows it: for each category in order, a "section" row, then a "nominee" row per
// nominee listed under it whose status matches the filter (all of them for "all"), or one "empty" row when
// there is none. With a filter other than "all" a category without a match is left out. Every row has a
// unique `id` ("c7", "n12@7", "e7") and its `kind`; a nominee row carries the nominee's fields.
QList<QVariantMap> listRows(const QList<QJsonObject> &categories, const QList<QJsonObject> &nominees,
                            const QString &filter);

// The fields of a card's write: `action`, `member_id` (the id as a whole number), `csrf_token`.
Params memberWrite(const QString &action, const QVariant &id, const QString &csrf);
Params approveAll(const QString &csrf);

struct NewNominee
{
    QString firstName, lastName, code, phone;
    QStringList categoryIds; // in the order they were ticked
    bool sms = true;
};
// The add form's fields in the service's order; `send_notification` only with the SMS on and a phone.
Params addNominee(const NewNominee &nominee, const QString &csrf);

// The categories ticked from the start: the one category when there is exactly one, else none.
QStringList initialCategories(const QList<QJsonObject> &categories);

} // namespace nominees_rules
