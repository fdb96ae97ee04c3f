/*
 * Works out what an organizer's room offers from a single fact, whether its type is "public", and
 * reads its counters from the database. That test picks the path prefix, the tool list and the
 * queries behind two of the counters. The room itself comes from the request's account through
 * requireRoom, and requireRoomOfKind adds the checks that it exists and is of the wanted kind.
 * Nothing is cached here, so counts are queried again at each call.
 */
#include "organizer.h"

#include <QByteArray>

namespace Organizer {

// Any type other than "public", a missing one included, counts as a members' election.
bool isPublic(const QVariantMap &room)
{
    return room.value("type").toString() == QLatin1String("public");
}

QString dir(const QVariantMap &room)
{
    return isPublic(room) ? QStringLiteral("padmin") : QStringLiteral("admin");
}

QList<Tool> tools(const QVariantMap &room)
{
    if (isPublic(room))
        return {{"categories", "sell"},
                {"nominees", "person_pin"},
                {"voters", "group"},
                {"timeline", "event"},
                {"results", "bar_chart"},
                {"decisions", "balance"},
                {"live", "tv"},
                {"tickets", "confirmation_number"},
                {"reports", "description"},
                {"subscriptions", "workspace_premium"},
                {"referrals", "card_giftcard"},
                {"settings", "settings"}};
    return {{"positions", "sell"},
            {"members", "group"},
            {"timeline", "event"},
            {"meeting", "groups"},
            {"results", "bar_chart"},
            {"decisions", "balance"},
            {"live", "tv"},
            {"reports", "description"},
            {"downloads", "download"},
            {"subscriptions", "workspace_premium"},
            {"admins", "admin_panel_settings"},
            {"settings", "settings"}};
}

// The live page is addressed by the room's code and not by the organizer prefix. The key is not
// checked against tools().
QString page(const QVariantMap &room, const QString &key)
{
    if (key == QLatin1String("live"))
        return QStringLiteral("live/") + room.value("code").toString();
    return dir(room) + QLatin1Char('/') + key;
}

// The key "live" looks up the text "t_live".
QString title(const Ctx &ctx, const QString &key)
{
    return ctx.t(QByteArray("t_" + key.toLatin1()).constData());
}

QJsonObject numbers(const Db &db, const QVariantMap &room)
{
    const qint64 id = room.value("id").toLongLong();
    // Both marks in a two-mark query take the same room id.
    auto count = [&](const char *sql, int binds = 1) {
        return db.count(QString::fromLatin1(sql), binds == 1 ? QVariantList{id} : QVariantList{id, id});
    };
    const bool open = isPublic(room);
    // UNION drops repeated phones: three listed voters and two who voted, one of them listed, make
    // 4 members. Voted counts people, not votes, so a member with ballots for five positions
    // counts once.
    return QJsonObject{
        {"members", open ? count("SELECT COUNT(*) FROM (SELECT phone FROM public_votes WHERE room_id=? UNION "
                                 "SELECT phone FROM accounts WHERE room_id=? AND type='voter' AND phone IS NOT NULL)",
                                 2)
                         : count("SELECT COUNT(*) FROM accounts WHERE room_id=? AND type='voter'")},
        {"registered", count("SELECT COUNT(*) FROM accounts WHERE room_id=? AND type='voter' AND status='registered'")},
        {"voted", open ? count("SELECT COUNT(DISTINCT phone) FROM public_votes WHERE room_id=?")
                       : count("SELECT COUNT(DISTINCT b.member_id) FROM ballots b JOIN positions p "
                               "ON p.id=b.position_id WHERE p.room_id=?")},
        {"positions", count("SELECT COUNT(*) FROM positions WHERE room_id=?")},
        {"candidates", count("SELECT COUNT(*) FROM candidates c JOIN positions p ON p.id=c.position_id "
                             "WHERE p.room_id=? AND c.status='approved'")},
        {"pending_nominees", count("SELECT COUNT(*) FROM candidates c JOIN positions p ON p.id=c.position_id "
                                   "WHERE p.room_id=? AND c.status='pending'")},
    };
}

// Counting in subqueries keeps a position without candidates in the list, with zeros. Rejected
// candidates are in neither number.
QList<QVariantMap> positions(const Db &db, const QVariantMap &room)
{
    return db.all(
        QStringLiteral("SELECT p.*, (SELECT COUNT(*) FROM candidates c WHERE c.position_id=p.id AND "
                       "c.status='approved') AS approved, (SELECT COUNT(*) FROM candidates c WHERE c.position_id=p.id "
                       "AND c.status='pending') AS pending FROM positions p WHERE p.room_id=? ORDER BY p.sort, p.id"),
        {room.value("id")});
}

// The result may be empty, so callers must check it before using the room.
QVariantMap requireRoom(const Ctx &ctx)
{
    if (ctx.accountId == 0)
        refuse(403, ctx.t("login_first"));
    if (ctx.account().value("type").toString() != QLatin1String("admin"))
        refuse(403, ctx.t("organizers_only"));
    return ctx.room();
}

QVariantMap requireRoomOfKind(const Ctx &ctx, bool isPublic)
{
    const QVariantMap room = requireRoom(ctx);
    if (room.isEmpty())
        refuse(404, ctx.t("no_room"));
    // The parameter hides the function of the same name, so the call needs its namespace.
    if (Organizer::isPublic(room) != isPublic)
        refuse(403, ctx.t("not_your_tool"));
    return room;
}

} // namespace Organizer
