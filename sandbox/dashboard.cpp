// The organizer's dashboard: the room, its counters and the tools the organizer has.
#include "service.h"

#include "rooms.h"

namespace {

QJsonObject dashboard(Ctx &ctx)
{
    if (ctx.accountId == 0)
        refuse(403, ctx.t("login_first"));
    const QVariantMap account = ctx.account();
    if (account.value("type").toString() != QLatin1String("admin"))
        refuse(403, ctx.t("organizers_only"));
    const QVariantMap room = ctx.room();
    if (room.isEmpty())
        return QJsonObject{{"room", QJsonValue()}, {"numbers", QJsonObject()}, {"tools", QJsonArray()}};

    const qint64 id = room.value("id").toLongLong();
    const bool isPublic = room.value("type").toString() == QLatin1String("public");
    auto count = [&](const char *sql) { return ctx.db.count(QString::fromLatin1(sql), {id}); };
    const qint64 voted = isPublic ? count("SELECT COUNT(DISTINCT phone) FROM public_votes WHERE room_id=?")
                                  : count("SELECT COUNT(DISTINCT b.member_id) FROM ballots b JOIN positions p "
                                          "ON p.id=b.position_id WHERE p.room_id=?");
    const QJsonObject numbers{
        {"members", count("SELECT COUNT(*) FROM accounts WHERE room_id=? AND type='voter'")},
        {"registered", count("SELECT COUNT(*) FROM accounts WHERE room_id=? AND type='voter' AND status='registered'")},
        {"voted", voted},
        {"positions", count("SELECT COUNT(*) FROM positions WHERE room_id=?")},
        {"candidates", count("SELECT COUNT(*) FROM candidates c JOIN positions p ON p.id=c.position_id "
                             "WHERE p.room_id=? AND c.status='approved'")},
        {"pending_nominees", count("SELECT COUNT(*) FROM candidates c JOIN positions p ON p.id=c.position_id "
                                   "WHERE p.room_id=? AND c.status='pending'")},
    };

    const QString prefix = isPublic ? QStringLiteral("padmin/") : QStringLiteral("admin/");
    const QStringList keys =
        isPublic ? QStringList{"categories", "nominees", "voters",  "timeline",      "results",   "decisions",
                               "live",       "tickets",  "reports", "subscriptions", "referrals", "settings"}
                 : QStringList{"positions", "members", "timeline",  "meeting",       "results", "decisions",
                               "live",      "reports", "downloads", "subscriptions", "admins",  "settings"};
    QJsonArray tools;
    for (const QString &key : keys) {
        const QString page =
            key == QLatin1String("live") ? QStringLiteral("live/") + room.value("code").toString() : prefix + key;
        tools.append(QJsonObject{{"key", key}, {"page", page}});
    }

    QJsonObject header = Rooms::header(ctx, room);
    header.insert("live_link", ctx.url(QStringLiteral("live/") + room.value("code").toString()));
    if (!isPublic)
        header.insert("link", QJsonValue());
    return QJsonObject{{"room", header}, {"numbers", numbers}, {"tools", tools}};
}

} // namespace

void addDashboardRoutes(Service &service)
{
    service.addAction(QStringLiteral("dashboard"), Service::Method::Get, dashboard);
}
