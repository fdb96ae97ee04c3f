/*
 * These functions hold no state: each turns its arguments into keys, rows or form fields, and
 * NomineesScreen supplies the data and sends the result. The filter keys tie them together, since
 * the same word names a chip, is compared with a nominee's status and looks up a count. Ids are
 * compared and sent as text.
 */
#include "ui/organizer_screens/nominees/nominees_rules.h"

#include "core/fields.h"

using namespace fields;

namespace nominees_rules {

// This is also the list of accepted filters: NomineesScreen::setFilter ignores a key that is not
// in it.
QStringList filters()
{
    return {QStringLiteral("all"), QStringLiteral("pending"), QStringLiteral("approved"), QStringLiteral("rejected")};
}

QString filterLabelKey(const QString &filter)
{
    if (filter == QLatin1String("all"))
        return filter;
    // Only "pending" has a label key that differs from its own name: it gives "nom_waiting", while
    // "approved" gives "nom_approved".
    return QStringLiteral("nom_") + (filter == QLatin1String("pending") ? QStringLiteral("waiting") : filter);
}

QStringList menuKeys(const QString &status, bool hasPhoto)
{
    // A pending nominee without a photo gets approve, reject, photo_add, delete; an approved one
    // with a photo gets reject, photo_change, delete. An unknown status offers both approve and
    // reject.
    QStringList keys;
    if (status != QLatin1String("approved"))
        keys << QStringLiteral("approve");
    if (status != QLatin1String("rejected"))
        keys << QStringLiteral("reject");
    keys << (hasPhoto ? QStringLiteral("photo_change") : QStringLiteral("photo_add"));
    keys << QStringLiteral("delete");
    return keys;
}

namespace {

bool listedUnder(const QJsonObject &nominee, const QString &categoryId)
{
    // A missing or malformed list reads as an empty array, so such a nominee appears under no
    // category.
    const QJsonArray ids = nominee.value(QLatin1String("categories")).toArray();
    for (const QJsonValue &id : ids) {
        if (fields::text(id) == categoryId)
            return true;
    }
    return false;
}

} // namespace

// Goes through all nominees once per category, so one listed under two categories gets two rows.
// Take category 7 with approved nominee 12 and category 8 with nobody: "all" gives c7, n12@7, c8,
// e8, "approved" gives c7, n12@7, and "pending" gives no rows.
QList<QVariantMap> listRows(const QList<QJsonObject> &categories, const QList<QJsonObject> &nominees,
                            const QString &filter)
{
    const bool all = filter == QLatin1String("all");
    QList<QVariantMap> rows;
    for (const QJsonObject &category : categories) {
        const QString cid = fields::text(category, "id");
        QList<QVariantMap> shown;
        for (const QJsonObject &n : nominees) {
            if (!listedUnder(n, cid) || (!all && fields::text(n, "status") != filter))
                continue;
            // The service's fields are copied first, so that the values set below replace them
            // under the same names.
            QVariantMap row = n.toVariantMap();
            const QString nid = fields::text(n, "id");
            // The category is part of the id because the model needs one key per row: nominee 12
            // under 7 and 8 becomes n12@7 and n12@8. A write needs the plain id, which memberId
            // keeps.
            row.insert(QStringLiteral("id"), QStringLiteral("n%1@%2").arg(nid, cid));
            row.insert(QStringLiteral("memberId"), nid);
            row.insert(QStringLiteral("kind"), QStringLiteral("nominee"));
            row.insert(QStringLiteral("name"), fields::text(n, "name"));
            row.insert(QStringLiteral("status"), fields::text(n, "status"));
            row.insert(QStringLiteral("code"), fields::text(n, "code"));
            row.insert(QStringLiteral("photo"), fields::text(n, "photo"));
            row.insert(QStringLiteral("votes"), number(n, "votes"));
            shown.append(row);
        }
        // The matches are collected before the section row is added, because only then is it known
        // whether the section is shown at all.
        if (shown.isEmpty() && !all)
            continue;
        rows.append({{QStringLiteral("id"), QStringLiteral("c") + cid},
                     {QStringLiteral("kind"), QStringLiteral("section")},
                     {QStringLiteral("name"), fields::text(category, "name")}});
        if (shown.isEmpty())
            rows.append(
                {{QStringLiteral("id"), QStringLiteral("e") + cid}, {QStringLiteral("kind"), QStringLiteral("empty")}});
        rows.append(shown);
    }
    return rows;
}

Params memberWrite(const QString &action, const QVariant &id, const QString &csrf)
{
    return {{QStringLiteral("action"), action},
            {QStringLiteral("member_id"), fields::text(id)},
            {QStringLiteral("csrf_token"), csrf}};
}

Params approveAll(const QString &csrf)
{
    // No member ids are sent, so the rows on the page do not limit who is approved.
    return {{QStringLiteral("action"), QStringLiteral("approve_all_pending")}, {QStringLiteral("csrf_token"), csrf}};
}

Params addNominee(const NewNominee &n, const QString &csrf)
{
    Params out{{QStringLiteral("action"), QStringLiteral("add_nominee")},
               {QStringLiteral("csrf_token"), csrf},
               {QStringLiteral("first_name"), n.firstName.trimmed()},
               {QStringLiteral("last_name"), n.lastName.trimmed()},
               {QStringLiteral("nominee_code"), n.code.trimmed()},
               {QStringLiteral("phone"), n.phone.trimmed()},
               {QStringLiteral("email"), QString()}};
    // Each category is a field of its own with a running index: ids 7 and 9 go as categories[0]=7
    // and categories[1]=9.
    for (qsizetype i = 0; i < n.categoryIds.size(); ++i)
        out.append({QStringLiteral("categories[%1]").arg(i), n.categoryIds.at(i)});
    // The phone is trimmed for this test too, so one made of spaces counts as none and no message
    // is asked for.
    if (n.sms && !n.phone.trimmed().isEmpty())
        out.append({QStringLiteral("send_notification"), QStringLiteral("1")});
    return out;
}

QStringList initialCategories(const QList<QJsonObject> &categories)
{
    if (categories.size() == 1)
        return {fields::text(categories.first(), "id")};
    return {};
}

} // namespace nominees_rules
